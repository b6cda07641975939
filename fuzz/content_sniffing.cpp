// Content sniffing: every format's test runs on arbitrary bytes, and the first match wins.
#include "fuzz_target.h"
#include "read/format_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (const auto& reader : orvantix::imagelib::formatReaders()) reader.sniff(bytes);
    orvantix::imagelib::findFormatReader(bytes);
    return 0;
}
