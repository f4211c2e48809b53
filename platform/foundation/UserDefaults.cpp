/*
 * Keeps key-value settings as one JSON object in memory and writes the whole object to a file,
 * batching changes. Each setter changes the object under a mutex and calls changed(), which marks
 * it dirty and, on the first change of a batch, sets a deadline a second ahead and starts the
 * writer thread if none is running. The writer waits for the deadline, then writeNow() snapshots
 * the object and writes it atomically; synchronize() and shutdown() call writeNow() directly.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace foundation {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto kWriteDelay = std::chrono::seconds(1);
// The store holds the visitor records, so only the owner may read it.
constexpr mode_t kFileMode = 0600;

// Anything that does not parse, or parses to something other than an object, counts as damaged.
std::optional<Value> parseStore(const std::string& text)
{
    auto parsed = parseBoundedJson(text);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

// A file known not to exist gives an empty store; if existence cannot be checked the read is tried
// anyway. An unreadable or unparsable file goes to moveDamagedFileAside() and the store starts
// empty.
Value loadStore(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error)
        return Value::object();
    if (auto text = readWholeFile(file)) {
        if (auto values = parseStore(*text))
            return std::move(*values);
    }
    moveDamagedFileAside(file, "User defaults");
    return Value::object();
}

// Booleans give 1 or 0, unsigned values above LLONG_MAX clamp to it, floats truncate toward zero
// (2.9 gives 2, -2.9 gives -2) and clamp at both ends, NaN gives 0, and text or any other type
// gives 0.
long long integerFromValue(const Value& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned()) {
        auto number = value.get<unsigned long long>();
        return number > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(number);
    }
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::isnan(number))
            return 0;
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (number >= 9223372036854775808.0)
            return LLONG_MAX;
        if (number < -9223372036854775808.0)
            return LLONG_MIN;
        return static_cast<long long>(number);
    }
    return 0;
}

}

struct UserDefaults::State {
    // `file` is declared before `values`, so it is set before loadStore() reads it here.
    explicit State(std::filesystem::path path)
        : file(std::move(path))
        , values(loadStore(file))
    {
    }

    // Called with `mutex` held after every change.
    void changed()
    {
        dirty = true;
        // The first change sets the deadline and later ones do not push it back, so steady changes
        // are still written about once a second; once stopping, changes only mark dirty for
        // shutdown() to write.
        if (stopping || deadline)
            return;
        deadline = SteadyClock::now() + kWriteDelay;
        if (!writer.joinable())
            writer = std::thread([this] { runWriter(); });
        wake.notify_one();
    }

    // Snapshots are taken under `writeMutex`, so the last rename always carries the newest one.
    bool writeNow()
    {
        // writeMutex is always taken before mutex. The snapshot is taken and dirty cleared under
        // mutex, then the file is written without it, so setters never wait on the disk; a change
        // made during the write marks dirty again and sets a new deadline.
        std::lock_guard writing(writeMutex);
        std::string text;
        {
            std::lock_guard lock(mutex);
            if (!dirty)
                return true;
            // Text that is not valid UTF-8 is replaced instead of making the dump throw.
            text = values.dump(2, ' ', false, Value::error_handler_t::replace);
            dirty = false;
            deadline.reset();
        }
        if (writeFileAtomically(file, text, kFileMode))
            return true;
        // Kept dirty so the next change, synchronize() or the exit retries it.
        std::lock_guard lock(mutex);
        dirty = true;
        return false;
    }

    void runWriter()
    {
        // The loop rechecks after every wake, so a spurious wake goes back to waiting. The lock is
        // dropped around writeNow(), which takes writeMutex and then mutex itself and would
        // deadlock otherwise.
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (!deadline) {
                wake.wait(lock);
            } else if (SteadyClock::now() < *deadline) {
                wake.wait_until(lock, *deadline);
            } else {
                deadline.reset();
                lock.unlock();
                writeNow();
                lock.lock();
            }
        }
    }

    void shutdown()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        if (writer.joinable())
            writer.join();
        // With the writer joined, this last write on the calling thread catches whatever is still
        // dirty.
        writeNow();
    }

    const std::filesystem::path file;
    std::mutex writeMutex;
    mutable std::mutex mutex;
    Value values;
    bool dirty { false };
    bool stopping { false };
    std::optional<SteadyClock::time_point> deadline;
    std::condition_variable wake;
    std::thread writer;
};

// A static, so its destructor writes what is pending when the process exits.
UserDefaults& UserDefaults::standard()
{
    static UserDefaults store(dataDirectory() / "defaults.json");
    return store;
}

void UserDefaults::resetStandard(const std::filesystem::path& file)
{
    // The old store is shut down first, so its pending changes reach its own file before the new
    // state loads from `file`.
    auto& store = standard();
    store.m_state->shutdown();
    store.m_state = std::make_unique<State>(file);
}

UserDefaults::UserDefaults(std::filesystem::path file)
    : m_state(std::make_unique<State>(std::move(file)))
{
}

UserDefaults::~UserDefaults()
{
    m_state->shutdown();
}

std::optional<Value> UserDefaults::objectForKey(const std::string& key) const
{
    // Returns a copy made under the lock, so callers never hold a reference into the live object.
    std::lock_guard lock(m_state->mutex);
    auto found = m_state->values.find(key);
    if (found == m_state->values.end())
        return std::nullopt;
    return *found;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const
{
    auto value = objectForKey(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

std::optional<Value> UserDefaults::dictionaryForKey(const std::string& key) const
{
    auto value = objectForKey(key);
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

long long UserDefaults::integerForKey(const std::string& key) const
{
    auto value = objectForKey(key);
    return value ? integerFromValue(*value) : 0;
}

double UserDefaults::doubleForKey(const std::string& key) const
{
    auto value = objectForKey(key);
    if (!value)
        return 0.0;
    if (value->is_boolean())
        return value->get<bool>() ? 1.0 : 0.0;
    return value->is_number() ? value->get<double>() : 0.0;
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    auto value = objectForKey(key);
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    return value->is_number() && value->get<double>() != 0.0;
}

void UserDefaults::setObject(const Value& value, const std::string& key)
{
    std::lock_guard lock(m_state->mutex);
    m_state->values[key] = value;
    m_state->changed();
}

void UserDefaults::setInteger(long long value, const std::string& key)
{
    setObject(Value(value), key);
}

void UserDefaults::setDouble(double value, const std::string& key)
{
    setObject(Value(value), key);
}

void UserDefaults::setBool(bool value, const std::string& key)
{
    setObject(Value(value), key);
}

void UserDefaults::removeObjectForKey(const std::string& key)
{
    std::lock_guard lock(m_state->mutex);
    // Removing a key that is absent schedules no write.
    if (m_state->values.erase(key) > 0)
        m_state->changed();
}

bool UserDefaults::synchronize()
{
    // True at once when nothing is pending; false when the write failed.
    return m_state->writeNow();
}

const std::filesystem::path& UserDefaults::file() const
{
    return m_state->file;
}

}
