/*
 * Keeps the points side of the service in a shared state object: fixed task and offer tables, a
 * daily completion counter per user and task under "completions", and an append-only log per user
 * under "log". completeTask and exchange look the user up in "users", check the request against a
 * table entry, change the user's "score" (for exchanges also "viptime" and "vip") and append a log
 * entry. taskList and pointsLog only read. Every method works on the referenced state directly, so
 * the caller holds the service lock for the whole call and saves afterwards.
 */
#include "tools/localservice/PointsLedger.h"

#include "tools/localservice/ServiceReply.h"

#include <algorithm>

namespace localservice {

using foundation::Value;

namespace {

// Day numbers are now / kDay, so counters roll over at midnight UTC; for example, now 172800 falls
// on day 2.
constexpr std::int64_t kDay = 24 * 60 * 60;
// Log entry types: the client signs "1" with "+", anything else with "-".
constexpr const char* kEarned = "1";
constexpr const char* kSpent = "2";

// The advertisement task (type "1"), the rating task and a third one that the client leaves out.
const Value& tasks()
{
    // Scores and daily limits are kept as text: completeTask compares the client's reported points
    // with "score" and parses "times" with std::stoi.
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

// Linear search for the first entry whose "id" equals the text; null when there is none, so the
// caller refuses an unknown or absent pid.
const Value* findById(const Value& list, const std::string& id)
{
    auto found = std::find_if(list.begin(), list.end(), [&](const Value& item) { return item["id"] == id; });
    return found == list.end() ? nullptr : &*found;
}

std::string field(const Fields& fields, const std::string& key)
{
    auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

bool isDigits(const std::string& text)
{
    // Accepts one to nine ASCII digits only, so the std::stoll that follows never meets a sign,
    // empty text or a value past long long.
    return !text.empty() && text.size() < 10 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}

PointsLedger::PointsLedger(Value& state)
    : m_state(state)
{
    // Creates the two parts this class owns when they are missing or not objects; "users" is left
    // as the service made it.
    for (const char* part : { "completions", "log" }) {
        if (!m_state.contains(part) || !m_state[part].is_object())
            m_state[part] = Value::object();
    }
}

Value* PointsLedger::findUser(const std::string& uid)
{
    auto& users = m_state["users"];
    return users.contains(uid) ? &users[uid] : nullptr;
}

// Completions are counted per day; {"day": n, "count": n} per user and task.
int PointsLedger::completionsToday(const std::string& uid, const std::string& taskId, std::int64_t now) const
{
    const auto& completions = m_state["completions"];
    if (!completions.contains(uid) || !completions[uid].contains(taskId))
        return 0;
    const auto& done = completions[uid][taskId];
    // A counter from an earlier day counts as zero, so no reset pass is needed; the next
    // completion overwrites it.
    if (!done.is_object() || done.value("day", std::int64_t { -1 }) != now / kDay)
        return 0;
    return done.value("count", 0);
}

Value PointsLedger::taskList(const std::string& uid, std::int64_t now) const
{
    const auto& users = m_state["users"];
    if (!users.contains(uid))
        return serviceReply(401, "用户不存在");
    // A copy of the table, so the per-user "completed" counts never touch the shared list.
    Value list = tasks();
    for (auto& task : list)
        task["completed"] = std::to_string(completionsToday(uid, task["id"], now));
    Value data = { { "exchange", offers() }, { "score", users[uid]["score"] }, { "task", list },
        { "title", "喜欢扎沃加速器吗？" }, { "content", "给我们一个五星好评吧" }, { "contentred", "好评可获得50积分" },
        { "alert", { { "cancel", "放弃机会" }, { "data1", "" }, { "data2", "" }, { "ok", "去五星好评" }, { "switch", 1 }, { "title", "好评有礼" } } } };
    return serviceReply(200, "成功", data);
}

Value PointsLedger::completeTask(const std::string& uid, const Fields& fields, std::int64_t now)
{
    Value* user = findUser(uid);
    if (!user)
        return serviceReply(401, "用户不存在");
    std::string pid = field(fields, "pid");
    const Value* task = findById(tasks(), pid);
    if (!task)
        return serviceReply(400, "任务不存在");
    std::string earned = field(fields, "ZWqstauts");
    // A declined rating reports "0": nothing is earned and the chance stays.
    if (earned == "0")
        return serviceReply(200, "成功");
    // The reported points must match the task's score text exactly: for task 1 only "10" passes,
    // not "010".
    if (earned != (*task)["score"])
        return serviceReply(400, "参数错误");
    int done = completionsToday(uid, pid, now);
    // Checked before counting: task 1 allows 5, so with 4 done today a fifth completion passes and
    // a sixth is refused.
    if (done >= std::stoi((*task)["times"].get<std::string>()))
        return serviceReply(400, "今日次数已用完");
    m_state["completions"][uid][pid] = { { "day", now / kDay }, { "count", done + 1 } };
    (*user)["score"] = std::to_string(std::stoll((*user)["score"].get<std::string>()) + std::stoll(earned));
    if ((*task)["type"] == "2")
        (*user)["ispingjia"] = "1";
    addLogEntry(uid, (*task)["name"], pid, earned, kEarned, now);
    return serviceReply(200, "成功");
}

Value PointsLedger::exchange(const std::string& uid, const Fields& fields, std::int64_t now)
{
    Value* user = findUser(uid);
    if (!user)
        return serviceReply(401, "用户不存在");
    std::string pid = field(fields, "pid");
    const Value* offer = findById(offers(), pid);
    if (!offer)
        return serviceReply(400, "兑换项目不存在");
    const std::string& stored = (*user)["score"].get_ref<const std::string&>();
    // A stored score that is not plain digits counts as a balance of 0, so any priced offer is
    // refused.
    long long balance = isDigits(stored) ? std::stoll(stored) : 0;
    long long price = std::stoll((*offer)["score"].get<std::string>());
    if (balance < price)
        return serviceReply(400, "积分不足");
    // Membership time adds to what is left, or starts now when it has run out.
    const std::string& viptime = (*user)["viptime"].get_ref<const std::string&>();
    // Example: offer 2 costs 120 and gives 7 days. A balance of 130 leaves 10, and the end moves
    // 604800 seconds past the later of now and the stored end.
    std::int64_t until = std::max<std::int64_t>(now, isDigits(viptime) ? std::stoll(viptime) : 0);
    until += std::stoll((*offer)["reward"].get<std::string>()) * kDay;
    (*user)["score"] = std::to_string(balance - price);
    (*user)["viptime"] = std::to_string(until);
    (*user)["vip"] = "1";
    addLogEntry(uid, (*offer)["name"], pid, (*offer)["score"], kSpent, now);
    return serviceReply(200, "成功");
}

Value PointsLedger::pointsLog(const std::string& uid) const
{
    if (!m_state["users"].contains(uid))
        return serviceReply(401, "用户不存在");
    const auto& log = m_state["log"];
    // A copy, reversed so the newest entry comes first; a user with no entries gets an empty
    // array.
    Value entries = log.contains(uid) ? log[uid] : Value::array();
    std::reverse(entries.begin(), entries.end());
    return serviceReply(200, "成功", entries);
}

void PointsLedger::addLogEntry(const std::string& uid, const std::string& name, const std::string& pid, const std::string& score,
    const std::string& type, std::int64_t now)
{
    auto& log = m_state["log"][uid];
    // Ids run 1, 2, 3 per user, taken from the array's size, which holds because entries are only
    // ever appended.
    log.push_back({ { "id", std::to_string(log.size() + 1) }, { "name", name }, { "pid", pid }, { "score", score },
        { "type", type }, { "uid", uid }, { "addtime", std::to_string(now) } });
}

}
