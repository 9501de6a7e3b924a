#pragma once
#include <cstdint>

namespace tharvos {

// Frame time. Scaled time stands still while the scale is 0 (pause, fail panel); unscaled
// time always runs.
class Time {
public:
    double delta() const { return delta_; }
    double unscaled_delta() const { return unscaled_delta_; }
    // Frame time smoothed over recent frames, for camera and look code.
    double smooth_delta() const { return smooth_delta_; }
    double now() const { return now_; }
    double unscaled_now() const { return unscaled_now_; }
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
    }

    void reset() { *this = Time{}; }

private:
    double scale_ = 1.0;
    double delta_ = 0.0;
    double unscaled_delta_ = 0.0;
    double smooth_delta_ = 0.0;
    double now_ = 0.0;
    double unscaled_now_ = 0.0;
    uint64_t frame_ = 0;
};

}  // namespace tharvos
