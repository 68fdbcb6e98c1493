#pragma once

#include "tavremik/articlefilefaults.h"

namespace tavremik::articlefile::faults {

// Counts the call; the planned effect when this call is one of the planned ones.
struct Hit {
    bool planned = false;
    int error = 0;
    Effect effect = Effect::Fail;
    explicit operator bool() const { return planned; }
};
[[nodiscard]] Hit hit(Call call);

// Throws std::bad_alloc when an allocation fault is planned for this point.
void allocationPoint();

} // namespace tavremik::articlefile::faults
