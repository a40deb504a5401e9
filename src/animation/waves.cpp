/*
 * Evaluates named wave shapes at a frame's time and turns them into the offset or rotation that a
 * flight-path span's vibration adds to that frame. WaveValue converts the frame to seconds through
 * scene.FPS and picks the shape by its name, ignoring case. GetInterference calls WaveValue twice,
 * with the span's position frequency and then its rotation frequency, and scales the results by
 * the span's intensities. Because "RANDOM" advances the scene's random chain, a frame with that
 * wave uses two draws from the chain.
 */
#include "animation/waves.h"

#include "core/angles.h"
#include "placement/ignore_case.h"
#include "placement/pick_random.h"

#include <cmath>

namespace arbolith {

namespace {

// Seconds of animation time at a frame; no time passes while the rate is 0.
double Seconds(const SceneState& scene, std::int32_t frame) {
    // For example, frame 50 at 25 FPS is 2.0 seconds. A rate of 0 keeps every frame at time 0, so
    // periodic waves stay at their starting value.
    return scene.FPS == 0 ? 0.0 : frame / static_cast<double>(scene.FPS);
}

} // namespace

double WaveValue(SceneState& scene, std::string_view name, std::int32_t frame, double f) {
    const double s = Seconds(scene, frame);
    if (EqualsIgnoringCase(name, "SINE")) return std::sin(2 * kPi * f * s);
    if (EqualsIgnoringCase(name, "COSINE")) return std::cos(2 * kPi * f * s);
    // The "+" shapes use pi rather than 2 pi, because taking the absolute value halves the period.
    // Their result lies in 0..1 and still repeats f times a second. For example, f = 1 and s = 0.5
    // give sqrt(|sin(pi/2)|) = 1.
    if (EqualsIgnoringCase(name, "+SINE")) return std::sqrt(std::fabs(std::sin(kPi * f * s)));
    if (EqualsIgnoringCase(name, "+COSINE")) return std::sqrt(std::fabs(std::cos(kPi * f * s)));
    if (EqualsIgnoringCase(name, "SQUARE")) return std::sin(2 * kPi * f * s) < 0 ? -1.0 : 1.0;
    // Cubing the sine keeps its sign and its -1..1 range but flattens the values near zero.
    if (EqualsIgnoringCase(name, "TRIANGLE")) return std::pow(std::sin(2 * kPi * f * s), 3);
    if (EqualsIgnoringCase(name, "RAMP")) {
        const double cycles = f * s;
        // The fractional part of the cycle count is mapped onto -1..1. For example, f = 2 and s =
        // 0.3 give 0.6 cycles, which becomes 0.2.
        return 2 * (cycles - std::floor(cycles)) - 1;
    }
    if (EqualsIgnoringCase(name, "RANDOM")) return 2.0 * PickRandom(scene, 0) - 1;
    return 0;
}

TrajectoryPoint GetInterference(SceneState& scene, std::int32_t frame,
                                const FlightPathTrajectory& span) {
    const float a = static_cast<float>(WaveValue(scene, span.WaveType, frame, span.PosFreq));
    const float b = static_cast<float>(WaveValue(scene, span.WaveType, frame, span.RotFreq));
    TrajectoryPoint record;
    // Each case fills only its own fields. The rest keep the values of a default-constructed
    // TrajectoryPoint.
    switch (span.IntType) {
    case Interference::LateralVibration:
        record.PosX = a * span.PosInt.X;
        record.PosY = a * span.PosInt.Y;
        record.PosZ = a * span.PosInt.Z;
        break;
    case Interference::RotationalVibration:
        record.DirX = b * span.RotInt.X;
        record.DirY = b * span.RotInt.Y;
        record.DirZ = b * span.RotInt.Z;
        break;
    case Interference::IncrementalRotation: {
        // This type ignores the wave shape and grows linearly with time. For example, RotFreq 0.5
        // at 4 s gives 2 turns, so DirX becomes 2 * RotInt.X. The seconds are recomputed here in
        // float rather than taken from Seconds.
        const float seconds = scene.FPS == 0 ? 0.0f : static_cast<float>(frame) / scene.FPS;
        const double turns = span.RotFreq * seconds;
        record.DirX = turns * span.RotInt.X;
        record.DirY = turns * span.RotInt.Y;
        record.DirZ = turns * span.RotInt.Z;
        break;
    }
    default:
        break;
    }
    return record;
}

} // namespace arbolith
