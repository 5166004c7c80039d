#pragma once

#include <cstdint>

namespace sorobina {

// The kind of run; equal to the index of the title-screen button that starts it.
enum class GameMode : std::uint8_t { Normal = 0, Survival = 1, Contest = 2 };

// What a run of a mode and level is held to.
struct RunLimits {
    // In tenths: the length of a Normal run, the time of each Survival question, the longest a
    // Contest run may take.
    std::int32_t tenths = 0;
    // The questions of a Contest run; 0 in the other modes.
    std::int32_t questions = 0;
};

// The limits of level 1 to 3 of mode: Normal runs of 1, 2 or 3 minutes, Survival questions of
// 10, 20 or 30 seconds, Contest runs of 20, 40 or 60 questions within an hour.
constexpr RunLimits LimitsOf(GameMode mode, std::int32_t level) {
    switch (mode) {
    case GameMode::Normal:
        return {level * 600, 0};
    case GameMode::Survival:
        return {level * 100, 0};
    case GameMode::Contest:
        break;
    }
    return {36000, level * 20};
}

// The figure a level goes by, with the mode's unit: the minutes of a Normal run, the seconds of
// a Survival question, the questions of a Contest run.
constexpr std::int32_t LevelFigure(GameMode mode, std::int32_t level) {
    const RunLimits limits = LimitsOf(mode, level);
    switch (mode) {
    case GameMode::Normal:
        return limits.tenths / 600;
    case GameMode::Survival:
        return limits.tenths / 10;
    case GameMode::Contest:
        break;
    }
    return limits.questions;
}

} // namespace sorobina
