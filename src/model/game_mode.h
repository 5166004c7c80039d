#pragma once

#include <cstdint>

namespace sorobina {

// The kind of run; equal to the index of the title-screen button that starts it.
enum class GameMode : std::uint8_t { Normal = 0, Survival = 1, Contest = 2 };

} // namespace sorobina
