#pragma once
// The partner ad network's SDK: interstitials, rewarded videos and banner views, each created for
// a placement, registered with a scene object and told of its events through callbacks. The
// callbacks run on the frame thread, through the frame's work queue (never inside the call that
// caused them), and reach the code that set them only while the registered object is there and
// the ad is not released. An ad dropped without release still calls back while it loads or
// shows. Every call and event lands in the ad journal (network "partner").
//
//   partner::Interstitial ad(engine(), placement);
//   ad.register_object(object());
//   ad.on_loaded([this] { ... });
//   ad.load();
#include <functional>
#include <memory>
#include <string>

#include "engine/services/ad_settings.hpp"

namespace tharvos {
class Engine;
class NetworkAd;
class Object;
}  // namespace tharvos

namespace tharvos::adnet::partner {

// Starts the network; loads before it fail ("Not initialised").
void initialize(Engine& engine);

// What interstitials, rewarded videos and banners share: a placement, a registered object, the
// callbacks of the events all three have, load and release. A handle: copies share one ad.
class Ad {
public:
    // The object whose presence the callbacks need: once it is destroyed they stop.
    void register_object(Object& object);

    void on_loaded(std::function<void()> callback);
    // With the network's error text ("No fill", "Network unreachable", "Not initialised").
    void on_failed(std::function<void(const std::string& error)> callback);
    void on_impression(std::function<void()> callback);
    void on_clicked(std::function<void()> callback);

    void load();
    bool is_loaded() const;
    // No callbacks after this, and no more loads; an ad on screen stays until it closes.
    void release();
    bool released() const;

protected:
    struct Callbacks;
    Ad(Engine& engine, AdKind kind, std::string placement);

    Engine* engine_;
    std::shared_ptr<NetworkAd> ad_;
    std::shared_ptr<Callbacks> callbacks_;
};

// A full-screen ad: shown once at most, and it says when it closes.
class FullScreenAd : public Ad {
public:
    void on_closed(std::function<void()> callback);
    // Shows it if it is loaded; otherwise nothing.
    void show();

protected:
    using Ad::Ad;
};

class Interstitial final : public FullScreenAd {
public:
    Interstitial(Engine& engine, std::string placement);
};

class RewardedVideo final : public FullScreenAd {
public:
    RewardedVideo(Engine& engine, std::string placement);
};

// A banner of the network's standard height: visible once loaded and shown, until released.
class BannerView final : public Ad {
public:
    static constexpr int kFullWidth = -1;  // as wide as the screen

    BannerView(Engine& engine, std::string placement, int height);

    // At (x, y) of the network's screen coordinates, from the top-left corner; `width` may be
    // kFullWidth.
    void show(int x, int y, int width);

    int height() const { return height_; }
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    bool visible() const;

private:
    int height_;
    int x_ = 0, y_ = 0, width_ = kFullWidth;
};

}  // namespace tharvos::adnet::partner
