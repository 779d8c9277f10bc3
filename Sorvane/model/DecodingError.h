#pragma once

#include <QString>

// Why a stored value could not be read back. Decoders report it instead of producing a partial value;
// callers decide on their own fallback.
struct DecodingError {
    enum class Kind {
        keyNotFound, // a required member is missing
        valueNotFound, // a required member is null
        typeMismatch, // a member or element has the wrong JSON type
        dataCorrupted, // not JSON at all, or a value outside its allowed set
    };

    Kind kind { Kind::dataCorrupted };
    // Where the fault sits, such as "[2].category"; empty for the top level.
    QString codingPath;
    QString debugDescription;
};
