/*
 * Answers a small signed JSON API plus two HTML pages. It keeps visitor records, task completions,
 * points and membership time in one Value, m_state, and writes the state to a file after each
 * change when a file is given. handle() answers pages first, then 404 for unknown paths, then
 * checks the signature under the mutex and dispatches. API answers always carry HTTP 200, with the
 * service's verdict as "code" in the JSON. The clock can be replaced, so stored times follow
 * whatever the caller sets.
 */
#include "tools/localservice/LocalService.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Md5.h"

#include <algorithm>
#include <ctime>

namespace localservice {

using foundation::Value;

namespace {

// Seconds in a day; membership rewards are counted in days.
constexpr std::int64_t kDay = 24 * 60 * 60;

// Every API answer has this shape; "data" appears only when given.
Value reply(int code, const std::string& message, std::optional<Value> data = std::nullopt)
{
    Value answer = { { "code", code }, { "msg", message } };
    if (data)
        answer["data"] = std::move(*data);
    return answer;
}

// A missing field reads as empty, so absent and empty are treated alike.
std::string field(const Fields& fields, const std::string& key)
{
    auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

// All values are strings. "times" caps how often each user may complete a task, and "score" is the
// exact number of points a completion may claim.
const Value& tasks()
{
    static const Value list = Value::array({
        { { "id", "1" }, { "name", "观看视频" }, { "describe", "看完一段视频即可获得积分" }, { "score", "10" }, { "times", "5" }, { "type", "1" } },
        { { "id", "2" }, { "name", "五星好评" }, { "describe", "去商店给我们五星好评" }, { "score", "50" }, { "times", "1" }, { "type", "2" } },
        { { "id", "3" }, { "name", "每日签到" }, { "describe", "每天签到领取积分" }, { "score", "5" }, { "times", "1" }, { "type", "3" } },
    });
    return list;
}

const Value& offers()
{
    static const Value list = Value::array({
        { { "id", "1" }, { "name", "1天会员" }, { "reward", "1" }, { "score", "20" } },
        { { "id", "2" }, { "name", "7天会员" }, { "reward", "7" }, { "score", "120" } },
        { { "id", "3" }, { "name", "30天会员" }, { "reward", "30" }, { "score", "450" } },
    });
    return list;
}

// Matches on the string id; the pointer refers into the static list and stays valid.
const Value* findById(const Value& list, const std::string& id)
{
    auto found = std::find_if(list.begin(), list.end(), [&](const Value& item) { return item["id"] == id; });
    return found == list.end() ? nullptr : &*found;
}

std::string page(const std::string& title, const std::string& text)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" + title
        + "</h1><p>" + text + "</p></body></html>";
}

}

// The default clock is wall-clock seconds. nextId starts at 1001, so the first visitor gets uid
// "1001".
LocalService::LocalService(std::string salt, std::optional<std::filesystem::path> stateFile)
    : m_salt(std::move(salt))
    , m_stateFile(std::move(stateFile))
    , m_now([] { return static_cast<std::int64_t>(std::time(nullptr)); })
    , m_state({ { "nextId", 1001 }, { "users", Value::object() }, { "log", Value::object() }, { "completions", Value::object() } })
{
    if (!m_stateFile)
        return;
    if (auto contents = foundation::readWholeFile(*m_stateFile)) {
        // Parsed without throwing. Content that isn't an object with "users" leaves the fresh
        // state in place, so a damaged file starts over.
        auto stored = Value::parse(*contents, nullptr, false);
        if (stored.is_object() && stored.contains("users"))
            m_state = std::move(stored);
    }
}

void LocalService::setClock(std::function<std::int64_t()> now)
{
    // The lock is needed because handlers call m_now while holding the same mutex.
    std::lock_guard lock(m_mutex);
    m_now = std::move(now);
}

void LocalService::setFirstLineEndpoint(foundation::Value endpoint)
{
    std::lock_guard lock(m_mutex);
    m_firstLineEndpoint = std::move(endpoint);
}

Answer LocalService::handle(const std::string& path, const Fields& fields)
{
    // The pages are checked before the signature, so they need none.
    if (path == "voys.html")
        return { 200, "text/html; charset=utf-8", page("隐私政策", "我们只保存为提供加速服务所必需的信息。") };
    if (path == "vofw.html")
        return { 200, "text/html; charset=utf-8", page("服务条款", "使用本服务即表示您同意本条款。") };

    static const char* endpoints[] = { "api/ZWgetServer", "api/ZWyouke", "api/ZWgetEmail", "api/ZWServerError", "api/ZWtask",
        "api/ZWcomplete", "api/ZWexchange", "api/ZWscorelog", "api/ZWtongji" };
    // Unknown paths get 404 before the signature check.
    if (std::find(std::begin(endpoints), std::end(endpoints), path) == std::end(endpoints))
        return { 404, "text/html; charset=utf-8", page("404", "Not Found") };

    // One lock covers reading, changing and saving the state, so concurrent requests never
    // interleave their updates.
    std::lock_guard lock(m_mutex);
    Value answer;
    if (!hasValidSignature(fields, m_salt))
        answer = reply(403, "签名错误");
    else if (path == "api/ZWgetServer")
        answer = serverList();
    else if (path == "api/ZWyouke")
        answer = registerVisitor(fields);
    else if (path == "api/ZWgetEmail")
        answer = reply(200, "成功", Value("mailto:support@zavro.example"));
    else if (path == "api/ZWServerError")
        answer = field(fields, "server_ip").empty() ? reply(400, "缺少server_ip") : reply(200, "已记录");
    else if (path == "api/ZWtask")
        answer = taskList(field(fields, "uid"));
    else if (path == "api/ZWcomplete")
        answer = completeTask(field(fields, "uid"), fields);
    else if (path == "api/ZWexchange")
        answer = exchange(field(fields, "uid"), fields);
    else if (path == "api/ZWscorelog")
        answer = pointsLog(field(fields, "uid"));
    else
        answer = statistics(fields);
    // Falling through to here means the path is api/ZWtongji, the only endpoint left.
    return { 200, "application/json", answer.dump() };
}

Value* LocalService::findUser(const std::string& uid)
{
    auto& users = m_state["users"];
    // contains() is checked first because operator[] on an object would insert an empty user.
    return users.contains(uid) ? &users[uid] : nullptr;
}

Value LocalService::registerVisitor(const Fields& fields)
{
    std::string uuid = field(fields, "uuid");
    if (uuid.empty())
        return reply(400, "缺少uuid");
    // Uuids are looked up by a linear scan; the same uuid always returns the stored record.
    for (const auto& [uid, user] : m_state["users"].items()) {
        if (user["uuid"] == uuid)
            return reply(200, "成功", Value { { "openad", 1 }, { "user", user } });
    }
    std::string uid = std::to_string(m_state["nextId"].get<long long>());
    // The counter is stored in m_state, so ids keep growing across restarts that use a state file.
    m_state["nextId"] = m_state["nextId"].get<long long>() + 1;
    Value user = { { "id", uid }, { "uuid", uuid }, { "username", "ZV" + uid }, { "area", "" }, { "del", "0" },
        { "ispingjia", "0" }, { "phone", "" }, { "score", "0" }, { "token", foundation::md5Hex(uid + uuid) },
        { "vip", "0" }, { "viptime", std::to_string(m_now()) } };
    m_state["users"][uid] = user;
    save();
    return reply(200, "成功", Value { { "openad", 1 }, { "user", user } });
}

Value LocalService::serverList() const
{
    static const char* countries[] = { "中国", "香港", "日本", "韩国", "新加坡", "美国", "英国", "法国", "德国", "俄罗斯", "菲律宾" };
    Value servers = Value::array();
    // Ids, names and endpoints come from the position: the fifth country gets id "5".
    int number = 1;
    for (const char* country : countries) {
        std::string id = std::to_string(number);
        servers.push_back({ { "id", id }, { "country", country }, { "xianlu", std::string(country) + "线路" + id },
            { "server_ip", "203.0.113." + id }, { "username", "line" + id }, { "password", "pw-line-" + id },
            { "psk", "psk-line-" + id } });
        ++number;
    }
    if (m_firstLineEndpoint) {
        for (const char* key : { "server_ip", "username", "password", "psk" })
            servers.front()[key] = m_firstLineEndpoint->value(key, "");
    }
    return reply(200, "成功", Value { { "server", servers } });
}

Value LocalService::taskList(const std::string& uid) const
{
    const auto& users = m_state["users"];
    if (!users.contains(uid))
        return reply(401, "用户不存在");
    Value list = tasks();
    const auto& completions = m_state["completions"];
    for (auto& task : list) {
        std::string id = task["id"];
        // Reports how many times this user has completed each task, as a string; tasks never done
        // show "0".
        int done = completions.contains(uid) && completions[uid].contains(id) ? completions[uid][id].get<int>() : 0;
        task["completed"] = std::to_string(done);
    }
    Value data = { { "exchange", offers() }, { "score", users[uid]["score"] }, { "task", list },
        { "title", "喜欢扎沃加速器吗？" }, { "content", "给我们一个五星好评吧" }, { "contentred", "好评可获得50积分" },
        { "alert", { { "cancel", "放弃机会" }, { "data1", "" }, { "data2", "" }, { "ok", "去五星好评" }, { "switch", 1 }, { "title", "好评有礼" } } } };
    return reply(200, "成功", data);
}

Value LocalService::completeTask(const std::string& uid, const Fields& fields)
{
    Value* user = findUser(uid);
    if (!user)
        return reply(401, "用户不存在");
    std::string pid = field(fields, "pid");
    const Value* task = findById(tasks(), pid);
    if (!task)
        return reply(400, "任务不存在");
    std::string earned = field(fields, "ZWqstauts");
    // "0" records a completion without points; any other value must equal the task's score string.
    if (earned != "0" && earned != (*task)["score"])
        return reply(400, "参数错误");
    // Creates the counter entry when absent; it holds no number until a completion is stored.
    auto& done = m_state["completions"][uid][pid];
    int count = done.is_number() ? done.get<int>() : 0;
    // For example, task 2 has times "1", so a second completion is refused with 400.
    if (count >= std::stoi((*task)["times"].get<std::string>()))
        return reply(400, "任务次数已用完");
    done = count + 1;
    (*user)["score"] = std::to_string(std::stoll((*user)["score"].get<std::string>()) + std::stoll(earned));
    // Completing a type-2 task also sets the user's "ispingjia" to "1".
    if ((*task)["type"] == "2")
        (*user)["ispingjia"] = "1";
    // Log type "1" marks points earned, stored as the claimed amount.
    addLogEntry(uid, (*task)["name"], pid, earned, "1");
    save();
    return reply(200, "成功");
}

Value LocalService::exchange(const std::string& uid, const Fields& fields)
{
    Value* user = findUser(uid);
    if (!user)
        return reply(401, "用户不存在");
    std::string pid = field(fields, "pid");
    const Value* offer = findById(offers(), pid);
    if (!offer)
        return reply(400, "兑换项目不存在");
    long long balance = std::stoll((*user)["score"].get<std::string>());
    long long price = std::stoll((*offer)["score"].get<std::string>());
    // For example, a balance of 60 against offer 2's price of 120 is refused with 400.
    if (balance < price)
        return reply(400, "积分不足");
    std::int64_t now = m_now();
    // Membership extends from whichever is later, now or the current end. With viptime 1700000000,
    // now 1700000100 and a 1-day offer, the new end is 1700086500.
    std::int64_t until = std::max<std::int64_t>(now, std::stoll((*user)["viptime"].get<std::string>()));
    until += std::stoll((*offer)["reward"].get<std::string>()) * kDay;
    (*user)["score"] = std::to_string(balance - price);
    (*user)["viptime"] = std::to_string(until);
    (*user)["vip"] = "1";
    // Log type "2" marks points spent; the score is the price with a minus sign.
    addLogEntry(uid, (*offer)["name"], pid, "-" + (*offer)["score"].get<std::string>(), "2");
    save();
    return reply(200, "成功");
}

Value LocalService::pointsLog(const std::string& uid) const
{
    if (!m_state["users"].contains(uid))
        return reply(401, "用户不存在");
    const auto& log = m_state["log"];
    // A known user with no log entries gets an empty list.
    Value entries = log.contains(uid) ? log[uid] : Value::array();
    // Entries are stored oldest first and answered newest first.
    std::reverse(entries.begin(), entries.end());
    return reply(200, "成功", entries);
}

Value LocalService::statistics(const Fields& fields) const
{
    std::string appid = field(fields, "appid");
    // The appid must be exactly ten ASCII digits.
    bool validAppId = appid.size() == 10 && std::all_of(appid.begin(), appid.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Only the presence of "type" is checked, so an empty type passes.
    if (!validAppId || field(fields, "device").empty() || !fields.contains("type"))
        return reply(400, "参数错误");
    return reply(200, "成功");
}

void LocalService::addLogEntry(const std::string& uid, const std::string& name, const std::string& pid, const std::string& score, const std::string& type)
{
    auto& log = m_state["log"][uid];
    // Entry ids count from 1 within each user's log.
    log.push_back({ { "id", std::to_string(log.size() + 1) }, { "name", name }, { "pid", pid }, { "score", score },
        { "type", type }, { "uid", uid }, { "addtime", std::to_string(m_now()) } });
}

void LocalService::save() const
{
    // Does nothing without a state file. The file is rewritten whole, indented by 2, through an
    // atomic write.
    if (m_stateFile)
        foundation::writeFileAtomically(*m_stateFile, m_state.dump(2));
}

}
