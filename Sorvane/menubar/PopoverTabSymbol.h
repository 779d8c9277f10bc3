#pragma once

#include "design/ReplacingSymbol.h"

// The symbol of a tab button: the Now tab's symbol is replaced with the effect.
class PopoverTabSymbol final : public ReplacingSymbol {
    Q_OBJECT
public:
    using ReplacingSymbol::ReplacingSymbol;
};
