# Reads what ctest --output-on-failure prints and tells it per test program: a line when a
# program's last test has finished, then the failed tests' output, which failed and how to rerun
# one, and the build's counts.
#
#   awk -v build=build/normal -v programs=FILE -v unit=case -v rerun="ctest ... -R" \
#     -v counts=FILE [-v quiet=1] -f scripts/ctest-progress.awk
#
# programs has a line "NUMBER PATH" per test: ctest's number and the program that runs it; a
# list that cannot be read or is empty is an error. unit names what one ctest test is in this
# build ("case" or "program"). quiet=1 prints the per-program lines and the failed tests' output
# (otherwise ctest's own output shows them). counts receives "PASSED FAILED SKIPPED" of the
# tests, then the same of the programs: a program fails when one of its tests fails or does not
# finish, and counts as skipped when all of its tests were.

BEGIN {
    while ((read = (getline entry < programs)) > 0) {
        split(entry, field, " ")
        name = field[2]
        sub(/.*\//, "", name)
        program[field[1]] = name
        tests[name]++
        listed++
    }
    if (read < 0 || !listed) {
        printf "%s: the list of test programs %s %s\n", build, programs, (read < 0 ? "cannot be read" : "is empty") > "/dev/stderr"
        broken = 1
        exit 2
    }
    close(programs)
}

# "  3/688 Test  #12: Suite.Case ......................   Passed    0.12 sec"
/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / {
    line = $0
    sub(/^ *[0-9]+\/[0-9]+ +Test +#/, "", line)
    number = line
    sub(/:.*/, "", number)
    sub(/^[0-9]+: /, "", line)
    test = line
    sub(/ .*/, "", test)
    outcome = substr(line, length(test) + 1)
    sub(/^ \.* */, "", outcome)
    sub(/^\*+/, "", outcome)
    seconds = outcome
    sub(/ +[0-9.]+ sec$/, "", outcome)
    sub(/ sec$/, "", seconds)
    sub(/.* /, "", seconds)
    record(number, test, outcome, seconds)
    next
}

/^ *Start +[0-9]+: / { collecting = 0; next }
/^[0-9]+% tests passed/ { ended = 1 }
collecting && !ended { output[failures] = output[failures] $0 "\n" }

function record(number, test, outcome, seconds,   name) {
    name = (number in program) ? program[number] : test
    done[name]++
    time[name] += seconds
    collecting = 0
    if (outcome ~ /^Passed/) {
        passed++
    } else if (outcome ~ /Skipped|^Not Run \(Disabled\)/) {
        skipped++
        skips[name]++
    } else {
        failed++
        failures++
        failed_test[failures] = test
        failed_outcome[failures] = outcome
        failed_in[name]++
        collecting = 1
    }
    if (done[name] == tests[name])
        report(name)
}

function plural(count, word) {
    return count " " word (count == 1 ? "" : "s")
}

function report(name,   skip) {
    if (!quiet)
        return
    skip = skips[name] ? ", " skips[name] " skipped" : ""
    if (failed_in[name])
        printf "  FAILED  %-32s %d of %s failed%s\n", name, failed_in[name], plural(tests[name], "test"), skip
    else
        printf "  ok      %-32s %s%s, %.1f s\n", name, plural(tests[name], "test"), skip, time[name]
}

END {
    if (broken)
        exit 2
    if (quiet) {
        for (i = 1; i <= failures; i++) {
            printf "\n---- %s: %s (%s)\n", build, failed_test[i], failed_outcome[i]
            text = output[i]
            sub(/\n+$/, "\n", text)
            printf "%s", (text ~ /[^\n]/ ? text : "(no output)\n")
        }
    }
    if (failures) {
        printf "\nfailed in %s:\n", build
        for (i = 1; i <= failures; i++)
            printf "  %s (%s)\n", failed_test[i], failed_outcome[i]
        printf "rerun one: %s '^%s$'\n", rerun, failed_test[1]
    }
    for (name in tests) {
        if (failed_in[name] || done[name] < tests[name])
            programs_failed++
        else if (skips[name] == tests[name])
            programs_skipped++
        else
            programs_passed++
    }
    summary = plural(passed + 0, unit) " passed, " (failed + 0) " failed"
    if (skipped)
        summary = summary ", " skipped " skipped"
    print build ": " summary
    print passed + 0, failed + 0, skipped + 0, programs_passed + 0, programs_failed + 0, programs_skipped + 0 > counts
}
