#pragma once

#include "core/api/ZavroContactModel.h"
#include "core/api/ZavroFreeModel.h"
#include "core/api/ZavroIntegralModel.h"
#include "core/api/ZavroLinesModel.h"
#include "core/api/ZavroStatusModel.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Called once on the main queue with the reply, or the error, or neither (an empty answer, or
// a record endpoint's answer that is not a JSON object).
template <typename Reply>
using ResultZavroBlock = std::function<void(Reply reply, std::optional<net::HttpError> error)>;

template <typename Record>
using RecordResultZavroBlock = ResultZavroBlock<std::shared_ptr<Record>>;
using ValueResultZavroBlock = ResultZavroBlock<std::optional<foundation::Value>>;

// The API client: one operation per endpoint, each a signed form-encoded POST.
class ZavroAcceNetManager {
public:
    ZavroAcceNetManager() = delete;

    static void zavroGetServersListResultZavroBlock(RecordResultZavroBlock<ZavroLinesModel> resultZavroBlock);
    static void zavroGetUserDataWithUUID(const std::string& uuid, ValueResultZavroBlock resultZavroBlock);
    static void zavroGetContactInformationResultZavroBlock(RecordResultZavroBlock<ZavroContactModel> resultZavroBlock);
    static void zavroConnectServersFiledWithPhoneName(const std::string& phoneName, const std::string& zavroServerip,
        const std::string& zavroNetStatus, const std::string& zavroUid, RecordResultZavroBlock<ZavroStatusModel> resultZavroBlock);
    static void zavroGetTaskListResultZavroBlock(RecordResultZavroBlock<ZavroFreeModel> resultZavroBlock);
    static void zavroExchangeTaskWithTaskId(const std::string& taskId, const std::string& zavroStauts,
        RecordResultZavroBlock<ZavroStatusModel> resultZavroBlock);
    static void zavroExchangeMenberTimeWithTimeId(const std::string& timeId, RecordResultZavroBlock<ZavroStatusModel> resultZavroBlock);
    static void zavroIntegralListDataResultZavroBlock(RecordResultZavroBlock<ZavroIntegralModel> resultZavroBlock);
    static void zavroSendMsgWithType(int type, const std::string& zavroMsg, const std::string& zavroOrderNum,
        const std::string& zavroProductId, ValueResultZavroBlock resultZavroBlock);

    // "uid" of the requests that name the user: the stored user record's id, else the visitor
    // record's, else the empty text.
    static std::string storedZavroUserId();

private:
    static void postForValue(const char* path, foundation::Value fields, ValueResultZavroBlock resultZavroBlock);

    template <typename Record>
    static void postForRecord(const char* path, foundation::Value fields, RecordResultZavroBlock<Record> resultZavroBlock);
};
