#pragma once

#include "platform/foundation/Value.h"
#include "tools/localservice/RequestSignature.h"

#include <cstdint>
#include <string>

namespace localservice {

// The free-acceleration side of the service: the task list with its offers, completions that
// add a task's points at most its allowed number of times a day, exchanges that spend points
// on membership days, and the points log with earnings and spendings. It works on the user
// records in the service's state and keeps its own part of that state under "completions" and
// "log". The caller holds the lock and saves the state after a change.
class PointsLedger {
public:
    explicit PointsLedger(foundation::Value& state);

    // Each answers the service's reply: code 200 or a refusal with its msg. `now` in seconds
    // since 1970.
    foundation::Value taskList(const std::string& uid, std::int64_t now) const;
    foundation::Value completeTask(const std::string& uid, const Fields& fields, std::int64_t now);
    foundation::Value exchange(const std::string& uid, const Fields& fields, std::int64_t now);
    foundation::Value pointsLog(const std::string& uid) const;

private:
    foundation::Value* findUser(const std::string& uid);
    int completionsToday(const std::string& uid, const std::string& taskId, std::int64_t now) const;
    void addLogEntry(const std::string& uid, const std::string& name, const std::string& pid, const std::string& score,
        const std::string& type, std::int64_t now);

    foundation::Value& m_state;
};

}
