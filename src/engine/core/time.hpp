#pragma once
#include <cstdint>

namespace tharvos {

// Which time a wait counts in: scaled time stands still while the time scale is 0, unscaled
// time always runs (an ad loading during a pause).
enum class TimeBase { Scaled, Unscaled };

// Frame time. Scaled time stands still while the scale is 0 (pause, fail panel); unscaled
// time always runs.
class Time {
public:
    // Movement and physics step in scaled time at this fixed rate, whatever the frame rate.
    static constexpr double kFixedStep = 1.0 / 60.0;
    // A frame catches up at most this many fixed steps; after a long stall the rest is dropped
    // rather than making the next frame longer still.
    static constexpr int kMaxFixedSteps = 8;

    double delta() const { return delta_; }
    double unscaled_delta() const { return unscaled_delta_; }
    double fixed_delta() const { return kFixedStep; }
    // Frame time smoothed over recent frames, for camera and look code.
    double smooth_delta() const { return smooth_delta_; }
    double now() const { return now_; }
    double unscaled_now() const { return unscaled_now_; }
    double now(TimeBase base) const { return base == TimeBase::Scaled ? now_ : unscaled_now_; }
    uint64_t frame() const { return frame_; }

    double scale() const { return scale_; }
    void set_scale(double scale) { scale_ = scale < 0.0 ? 0.0 : scale; }

    void advance(double unscaled_seconds) {
        unscaled_delta_ = unscaled_seconds;
        delta_ = unscaled_seconds * scale_;
        smooth_delta_ = frame_ == 0 ? delta_ : smooth_delta_ + (delta_ - smooth_delta_) * 0.2;
        now_ += delta_;
        unscaled_now_ += unscaled_seconds;
        ++frame_;
        fixed_owed_ += delta_;
        fixed_taken_ = 0;
    }

    // True while this frame owes another fixed step; each true takes one.
    bool take_fixed_step() {
        // 1/60 s frames add up to a hair under whole steps; a step counts as owed within a microsecond.
        constexpr double kSlack = 1e-6;
        if (fixed_owed_ < kFixedStep - kSlack) return false;
        if (fixed_taken_ == kMaxFixedSteps) {
            fixed_owed_ = 0.0;
            return false;
        }
        fixed_owed_ -= kFixedStep;
        ++fixed_taken_;
        return true;
    }

    void reset() { *this = Time{}; }

private:
    double scale_ = 1.0;
    double delta_ = 0.0;
    double unscaled_delta_ = 0.0;
    double smooth_delta_ = 0.0;
    double now_ = 0.0;
    double unscaled_now_ = 0.0;
    double fixed_owed_ = 0.0;  // scaled time not yet covered by fixed steps
    int fixed_taken_ = 0;      // fixed steps taken this frame
    uint64_t frame_ = 0;
};

}  // namespace tharvos
