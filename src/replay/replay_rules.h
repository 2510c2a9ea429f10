#pragma once
// A configuration's rules as the replay of a CAN log runs them: read by the
// image compiler's own readers (a rule counts exactly when it is compiled, with
// the values the image gets), each named by the number its N column shows.
#include "common/error.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sw {

struct Configuration_Documents;

// The gateway's data memory: positions 0 to Data_Memory_Size - 1.
inline constexpr int Data_Memory_Size = 3400;
// A frame byte that writes or reads no position.
inline constexpr std::uint16_t No_Position = 0xFFFF;

struct Replay_Receive_Rule {
    int number = 0; // column N
    std::uint32_t id = 0;
    bool extended = false; // Type "2.0B (29 bits)"
    int dimension = 0;
    std::array<std::uint16_t, 8> positions{}; // Byte1 to Byte8; No_Position when not mapped
    std::int64_t timeout_ms = 0;              // 0: no timeout
};

struct Replay_Transmit_Rule {
    int number = 0;
    std::uint32_t id = 0;
    bool extended = false;
    int dimension = 0;
    std::array<std::uint16_t, 8> positions{};
    bool on_change = false;
    bool on_cmd = false;
    bool on_timer = false;
    std::int64_t period_ms = 0;
};

struct Replay_Lora_Rule {
    int number = 0;
    int start = 0; // Start Byte
    int count = 0; // Num. Byte
    int fport = 0; // the rule's FPort in variable port mode, else the fixed port 2
    bool on_change = false;
    bool on_cmd = false;
    bool on_timer = false;
    std::int64_t period_s = 0; // uplink rules
};

struct Replay_Rules {
    std::vector<Replay_Receive_Rule> receive;
    std::vector<Replay_Transmit_Rule> transmit;
    std::vector<Replay_Lora_Rule> uplink;
    std::vector<Replay_Lora_Rule> downlink;
};

// The compiled rules of the four documents. A document the image compiler
// refuses is a failure with its reason.
Result<Replay_Rules> Read_Replay_Rules(const Configuration_Documents& documents);

} // namespace sw
