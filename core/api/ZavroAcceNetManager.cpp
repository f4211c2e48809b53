/*
 * The API client sends every request through postForValue. That function hands the fields to
 * ZavroNetEncryptManager::getZavroEncryptedInformation, posts them with the shared HTTP client,
 * and delivers either the answer or the error to the caller's block. postForRecord wraps it to map
 * the answer into a record type, and an error always takes precedence over mapping. Endpoints that
 * name the user fill "uid" from storedZavroUserId at call time, which prefers the stored user data
 * and falls back to the visitor data.
 */
#include "core/api/ZavroAcceNetManager.h"

#include "core/api/ZavroHTTPSessionManager.h"
#include "core/api/ZavroLoginDataNavitModel.h"
#include "core/api/ZavroNetEncryptManager.h"
#include "core/api/ZavroRecordMapper.h"
#include "core/store/ZavroStatisticsManager.h"
#include "core/store/ZavroUserDataManager.h"
#include "platform/foundation/Settings.h"

using foundation::Value;

void ZavroAcceNetManager::postForValue(const char* path, Value fields, ValueResultZavroBlock resultZavroBlock)
{
    // The fields are passed to this call before posting, so whatever it leaves in them is what
    // gets sent.
    ZavroNetEncryptManager::getZavroEncryptedInformation(fields);
    // The block is held in a shared_ptr so the success and failure lambdas share one callable, and
    // only one of them is expected to run.
    auto block = std::make_shared<ValueResultZavroBlock>(std::move(resultZavroBlock));
    ZavroHTTPSessionManager::sharedClient().post(
        path, fields,
        [block](std::optional<Value> value) {
            // An empty std::function is skipped here rather than called.
            if (*block)
                (*block)(std::move(value), std::nullopt);
        },
        [block](net::HttpError error) {
            if (*block)
                (*block)(std::nullopt, std::move(error));
        });
}

// This template is defined in the .cpp file and is instantiated by the endpoint methods below.
template <typename Record>
void ZavroAcceNetManager::postForRecord(const char* path, Value fields, RecordResultZavroBlock<Record> resultZavroBlock)
{
    // The block is checked before any mapping, so an empty block costs nothing beyond the request.
    postForValue(path, std::move(fields), [resultZavroBlock = std::move(resultZavroBlock)](std::optional<Value> value, std::optional<net::HttpError> error) {
        if (!resultZavroBlock)
            return;
        if (error) {
            // On an error no record is built and the block gets nullptr.
            resultZavroBlock(nullptr, std::move(error));
            return;
        }
        // With no answer the record is nullptr. Otherwise the result is whatever recordFromValue
        // returns for that value.
        resultZavroBlock(value ? ZavroRecordMapper::recordFromValue<Record>(*value) : nullptr, std::nullopt);
    });
}

std::string ZavroAcceNetManager::storedZavroUserId()
{
    // User data wins. Visitor data is read only when no user data is stored.
    auto stored = ZavroUserDataManager::getZavroUserData();
    if (!stored)
        stored = ZavroUserDataManager::getZavroTouristData();
    if (!stored)
        return {};
    auto record = ZavroRecordMapper::recordFromValue<ZavroLoginDataNavitModel>(*stored);
    // A record that fails to map, or that has no user, gives the empty id, just as when nothing is
    // stored.
    if (!record || !record->user())
        return {};
    // A user without an id also gives the empty text.
    return record->user()->userZavroId().value_or("");
}

void ZavroAcceNetManager::zavroGetServersListResultZavroBlock(RecordResultZavroBlock<ZavroLinesModel> resultZavroBlock)
{
    // Even an empty fields object still goes through the encryption step in postForValue.
    postForRecord("api/ZWgetServer", Value::object(), std::move(resultZavroBlock));
}

void ZavroAcceNetManager::zavroGetUserDataWithUUID(const std::string& uuid, ValueResultZavroBlock resultZavroBlock)
{
    postForValue("api/ZWyouke", { { "uuid", uuid } }, std::move(resultZavroBlock));
}

void ZavroAcceNetManager::zavroGetContactInformationResultZavroBlock(RecordResultZavroBlock<ZavroContactModel> resultZavroBlock)
{
    postForRecord("api/ZWgetEmail", Value::object(), std::move(resultZavroBlock));
}

void ZavroAcceNetManager::zavroConnectServersFiledWithPhoneName(const std::string& phoneName, const std::string& zavroServerip,
    const std::string& zavroNetStatus, const std::string& zavroUid, RecordResultZavroBlock<ZavroStatusModel> resultZavroBlock)
{
    // The arguments are sent under the service's field names, e.g. zavroServerip as "server_ip".
    Value fields = { { "phone", phoneName }, { "server_ip", zavroServerip }, { "networktype", zavroNetStatus }, { "uid", zavroUid } };
    postForRecord("api/ZWServerError", std::move(fields), std::move(resultZavroBlock));
}

void ZavroAcceNetManager::zavroGetTaskListResultZavroBlock(RecordResultZavroBlock<ZavroFreeModel> resultZavroBlock)
{
    // When nothing is stored, uid is sent as the empty text and the request still goes out.
    postForRecord("api/ZWtask", { { "uid", storedZavroUserId() } }, std::move(resultZavroBlock));
}

void ZavroAcceNetManager::zavroExchangeTaskWithTaskId(const std::string& taskId, const std::string& zavroStauts,
    RecordResultZavroBlock<ZavroStatusModel> resultZavroBlock)
{
    // The status is sent under the key "ZWqstauts" exactly as written.
    Value fields = { { "uid", storedZavroUserId() }, { "pid", taskId }, { "ZWqstauts", zavroStauts } };
    postForRecord("api/ZWcomplete", std::move(fields), std::move(resultZavroBlock));
}

void ZavroAcceNetManager::zavroExchangeMenberTimeWithTimeId(const std::string& timeId, RecordResultZavroBlock<ZavroStatusModel> resultZavroBlock)
{
    postForRecord("api/ZWexchange", { { "uid", storedZavroUserId() }, { "pid", timeId } }, std::move(resultZavroBlock));
}

void ZavroAcceNetManager::zavroIntegralListDataResultZavroBlock(RecordResultZavroBlock<ZavroIntegralModel> resultZavroBlock)
{
    postForRecord("api/ZWscorelog", { { "uid", storedZavroUserId() } }, std::move(resultZavroBlock));
}

void ZavroAcceNetManager::zavroSendMsgWithType(int type, const std::string& zavroMsg, const std::string& zavroOrderNum,
    const std::string& zavroProductId, ValueResultZavroBlock resultZavroBlock)
{
    // The store id, the device number and the token are read afresh on each call. type is sent as
    // a number and the other fields as text.
    Value fields = { { "appid", foundation::storeId() }, { "device", ZavroStatisticsManager::zavroNormalGetDeviceNumAction() },
        { "token", ZavroStatisticsManager::zavroNormalGetTokenAction() }, { "type", type }, { "msg", zavroMsg },
        { "out_trade_no", zavroOrderNum }, { "productId", zavroProductId } };
    postForValue("api/ZWtongji", std::move(fields), std::move(resultZavroBlock));
}
