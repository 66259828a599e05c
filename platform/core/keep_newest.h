#pragma once
// Keeps only the newest copies of a kind of object: when a copy is made past the limit, the
// oldest one still there is destroyed. Marks that stay where they land (bullet holes) would
// otherwise pile up over a long run.
#include <string>

#include "platform/core/component.h"

namespace platform {

class KeepNewest : public ComponentOf<KeepNewest> {
public:
    std::string group = "default";  // copies of one group count together
    int limit = 64;

    void onCreate() override;
};

}  // namespace platform
