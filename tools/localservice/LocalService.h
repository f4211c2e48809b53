#pragma once

#include "platform/foundation/Value.h"
#include "tools/localservice/RequestSignature.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace localservice {

struct Answer {
    int status { 200 };
    std::string contentType { "application/json" };
    std::string body;
};

// The service's side of the nine endpoints: visitors registered on "api/ZWyouke", a fixed
// list of lines, tasks whose completions add points, exchanges that spend them on membership
// time, a points log. Every API request must carry a valid signature; a wrong signature or
// field is answered with a code other than 200 and a `msg`. Safe to call from many threads.
class LocalService {
public:
    // With a state file, visitors and points survive a restart.
    explicit LocalService(std::string salt, std::optional<std::filesystem::path> stateFile = std::nullopt);

    // `path` without the leading "/": "api/ZWtask", "voys.html".
    Answer handle(const std::string& path, const Fields& fields);

    // Seconds since 1970; tests set a fixed clock.
    void setClock(std::function<std::int64_t()> now);
    // Gives the first line another server address, user name, password and pre-shared key
    // (the keys "server_ip", "username", "password", "psk"): a real IPsec responder's.
    void setFirstLineEndpoint(foundation::Value endpoint);

private:
    foundation::Value registerVisitor(const Fields& fields);
    foundation::Value serverList() const;
    foundation::Value taskList(const std::string& uid) const;
    foundation::Value completeTask(const std::string& uid, const Fields& fields);
    foundation::Value exchange(const std::string& uid, const Fields& fields);
    foundation::Value pointsLog(const std::string& uid) const;
    foundation::Value statistics(const Fields& fields) const;
    foundation::Value* findUser(const std::string& uid);
    void addLogEntry(const std::string& uid, const std::string& name, const std::string& pid, const std::string& score, const std::string& type);
    void save() const;

    std::string m_salt;
    std::optional<std::filesystem::path> m_stateFile;
    std::function<std::int64_t()> m_now;
    std::optional<foundation::Value> m_firstLineEndpoint;
    std::mutex m_mutex;
    // {"nextId": n, "users": {uid: user}, "log": {uid: [entries]}, "completions": {uid: {taskId: n}}}
    foundation::Value m_state;
};

}
