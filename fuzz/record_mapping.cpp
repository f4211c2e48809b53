// Reply text from the service, mapped into the records the application keeps, then read back
// by the converter that stores them.
#include "core/api/ZavroFreeModel.h"
#include "core/api/ZavroLinesModel.h"
#include "core/api/ZavroLoginModel.h"
#include "core/api/ZavroRecordMapper.h"
#include "core/store/ModelZavroTransformDiction.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

template <typename Record>
void mapAndStore(std::span<const std::uint8_t> bytes)
{
    auto record = ZavroRecordMapper::recordFromBytes<Record>(bytes);
    ModelZavroTransformDiction().dicZavroFromObject(record).dump();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    mapAndStore<ZavroLoginModel>(bytes);
    mapAndStore<ZavroLinesModel>(bytes);
    mapAndStore<ZavroFreeModel>(bytes);
    return 0;
}
