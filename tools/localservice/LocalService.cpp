#include "tools/localservice/LocalService.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Md5.h"
#include "tools/localservice/ServiceReply.h"

#include <algorithm>
#include <ctime>

namespace localservice {

using foundation::Value;

namespace {

std::string field(const Fields& fields, const std::string& key)
{
    auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

std::string page(const std::string& title, const std::string& text)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" + title
        + "</h1><p>" + text + "</p></body></html>";
}

}

LocalService::LocalService(std::string salt, std::optional<std::filesystem::path> stateFile)
    : m_salt(std::move(salt))
    , m_stateFile(std::move(stateFile))
    , m_now([] { return static_cast<std::int64_t>(std::time(nullptr)); })
    , m_state({ { "nextId", 1001 }, { "users", Value::object() } })
{
    if (m_stateFile) {
        if (auto contents = foundation::readWholeFile(*m_stateFile)) {
            auto stored = Value::parse(*contents, nullptr, false);
            if (stored.is_object() && stored.contains("users"))
                m_state = std::move(stored);
        }
    }
    m_ledger.emplace(m_state);
}

void LocalService::setClock(std::function<std::int64_t()> now)
{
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
    if (path == "voys.html")
        return { 200, "text/html; charset=utf-8", page("隐私政策", "我们只保存为提供加速服务所必需的信息。") };
    if (path.starts_with("app/id"))
        return { 200, "text/html; charset=utf-8", page("撰写评论", "感谢您为扎沃加速器评分！") };
    if (path == "vofw.html")
        return { 200, "text/html; charset=utf-8", page("服务条款", "使用本服务即表示您同意本条款。") };

    static const char* endpoints[] = { "api/ZWgetServer", "api/ZWyouke", "api/ZWgetEmail", "api/ZWServerError", "api/ZWtask",
        "api/ZWcomplete", "api/ZWexchange", "api/ZWscorelog", "api/ZWtongji" };
    if (std::find(std::begin(endpoints), std::end(endpoints), path) == std::end(endpoints))
        return { 404, "text/html; charset=utf-8", page("404", "Not Found") };

    std::lock_guard lock(m_mutex);
    Value answer;
    if (!hasValidSignature(fields, m_salt))
        answer = serviceReply(403, "签名错误");
    else if (path == "api/ZWgetServer")
        answer = serverList();
    else if (path == "api/ZWyouke")
        answer = registerVisitor(fields);
    else if (path == "api/ZWgetEmail")
        answer = serviceReply(200, "成功", Value("mailto:support@zavro.example"));
    else if (path == "api/ZWServerError")
        answer = field(fields, "server_ip").empty() ? serviceReply(400, "缺少server_ip") : serviceReply(200, "已记录");
    else if (path == "api/ZWtask")
        answer = m_ledger->taskList(field(fields, "uid"), m_now());
    else if (path == "api/ZWcomplete")
        answer = m_ledger->completeTask(field(fields, "uid"), fields, m_now());
    else if (path == "api/ZWexchange")
        answer = m_ledger->exchange(field(fields, "uid"), fields, m_now());
    else if (path == "api/ZWscorelog")
        answer = m_ledger->pointsLog(field(fields, "uid"));
    else
        answer = statistics(fields);
    if (path == "api/ZWcomplete" || path == "api/ZWexchange")
        save();
    return { 200, "application/json", answer.dump() };
}

Value LocalService::registerVisitor(const Fields& fields)
{
    std::string uuid = field(fields, "uuid");
    if (uuid.empty())
        return serviceReply(400, "缺少uuid");
    for (const auto& [uid, user] : m_state["users"].items()) {
        if (user["uuid"] == uuid)
            return serviceReply(200, "成功", Value { { "openad", 1 }, { "user", user } });
    }
    std::string uid = std::to_string(m_state["nextId"].get<long long>());
    m_state["nextId"] = m_state["nextId"].get<long long>() + 1;
    Value user = { { "id", uid }, { "uuid", uuid }, { "username", "ZV" + uid }, { "area", "" }, { "del", "0" },
        { "ispingjia", "0" }, { "phone", "" }, { "score", "0" }, { "token", foundation::md5Hex(uid + uuid) },
        { "vip", "0" }, { "viptime", std::to_string(m_now()) } };
    m_state["users"][uid] = user;
    save();
    return serviceReply(200, "成功", Value { { "openad", 1 }, { "user", user } });
}

Value LocalService::serverList() const
{
    static const char* countries[] = { "中国", "香港", "日本", "韩国", "新加坡", "美国", "英国", "法国", "德国", "俄罗斯", "菲律宾" };
    Value servers = Value::array();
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
    return serviceReply(200, "成功", Value { { "server", servers } });
}

Value LocalService::statistics(const Fields& fields) const
{
    std::string appid = field(fields, "appid");
    bool validAppId = appid.size() == 10 && std::all_of(appid.begin(), appid.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!validAppId || field(fields, "device").empty() || !fields.contains("type"))
        return serviceReply(400, "参数错误");
    return serviceReply(200, "成功");
}

void LocalService::save() const
{
    if (m_stateFile)
        foundation::writeFileAtomically(*m_stateFile, m_state.dump(2));
}

}
