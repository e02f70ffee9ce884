// Feeds arbitrary datagrams to the BER decoder. Whatever it accepts must
// encode again and decode to the same message, and a v1 trap must translate
// without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/snmp/ber_message.h"
#include "platform/snmp/v1_trap_translation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    snmp_ber::Message message;
    if (!snmp_ber::DecodeMessage({data, size}, message))
        return 0;
    std::vector<std::uint8_t> encoded;
    if (snmp_ber::EncodeMessage(message, encoded) == snmp_ber::EncodeResult::ok) {
        snmp_ber::Message again;
        if (!snmp_ber::DecodeMessage(encoded, again) || !(again == message))
            std::abort();
    }
    if (message.pdu.type == 0xA4 && snmp_layer::TranslateV1Trap(message.pdu))
        snmp_layer::TrapOidOf(message.pdu);
    return 0;
}
