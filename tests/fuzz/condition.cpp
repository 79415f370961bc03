// Condition texts: any bytes must evaluate without reading or writing past a buffer or
// below the parser's stacks. The first bytes set a few variables so that substituted
// values (negative ones included) take part.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/log.h"
#include "script/check_condition.h"
#include "script/variable_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SetLogLevel(platform::LogLevel::Error);
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    static CVariableStore* store = [] {
        auto* created = new CVariableStore;
        created->SetIntCount(1000);
        return created;
    }();

    constexpr size_t kValues = 4;
    if (size < kValues * 4) return 0;
    for (size_t i = 0; i < kValues; ++i) {
        int32_t value;
        std::memcpy(&value, data + i * 4, 4);
        store->Int(int32_t(i)) = value;       // FLG[0..3]
        store->Int(int32_t(50 + i)) = value;  // VAR[0..3]
    }
    CCheckCondition check;
    check.SetVarStore(store, 50);
    check.SetFlagStore(store, 0);
    check.IsCondition(
        std::string(reinterpret_cast<const char*>(data) + kValues * 4, size - kValues * 4));
    return 0;
}
