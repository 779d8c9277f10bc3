#pragma once

#include "model/RawValueEnum.h"

// The voice in which prompts and dashboard texts speak. `friend` is a C++ keyword, so that case is spelt
// friend_; its raw value is still "friend".
enum class MessagePersonality { coach, scientist, friend_, stoic };

template<> struct RawValueTraits<MessagePersonality> {
    static constexpr std::string_view typeName = "MessagePersonality";
    static constexpr bool listsAllCases = true;
    static constexpr bool codable = true;
    static constexpr std::array<RawValueEntry<MessagePersonality, std::string_view>, 4> entries { {
        { MessagePersonality::coach, "coach" },
        { MessagePersonality::scientist, "scientist" },
        { MessagePersonality::friend_, "friend" },
        { MessagePersonality::stoic, "stoic" },
    } };
};

inline size_t qHash(MessagePersonality personality, size_t seed = 0) noexcept
{
    return qHashRawValue(personality, seed);
}

QString displayName(MessagePersonality personality);
QString subtitle(MessagePersonality personality);
QString previewLine(MessagePersonality personality);
