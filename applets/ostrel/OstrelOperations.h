#pragma once

// Ostrel's own operations, named by its parameter rows: what a set or a get
// does beyond the kit's set path (check, store, write, restore, limits), its
// image-path families and its trigger system. Each takes the layer and the
// camera port; a row's `apply` runs after the value is stored and throws its
// first failure, a set operation takes the whole set over once the row's
// checks passed, a getter refuses a null out.

#include <cstdint>

#include "applets/ostrel/OstrelPortCache.h"

namespace velm::ostrel {

// Lookup table and processing curve: one gray table of 256 entries, filled
// by the processing curve or a custom LUT file while the LUT type says so.
void applyLutType(Layer& layer, std::int32_t port);
// The access flags of the custom file and processing nodes follow the type.
void lutAccessFollowsType(Layer& layer, std::int32_t port);
void loadLutCustomFile(Layer& layer, std::int32_t port);
void saveLutFile(Layer& layer, std::int32_t port);
void applyProcessingLut(Layer& layer, std::int32_t port);
// FG_LUT_VALUE: the range form for PARAM_TYPE_TABLE, one entry for any other
// type.
void setLutValue(Layer& layer, std::int32_t port, const void* value, std::int32_t type, bool throwOnError);
void getLutValue(Layer& layer, std::int32_t port, void* out, std::int32_t type);
// The name and its NUL, lutFileNameBufferSize bytes at most.
void getLutCustomFile(Layer& layer, std::int32_t port, char* out);
void getLutSaveFile(Layer& layer, std::int32_t port, char* out);

}  // namespace velm::ostrel
