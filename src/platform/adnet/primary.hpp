#pragma once
// The primary ad network's SDK: a banner view, interstitials, and one rewarded-video object
// for the whole process. It calls nothing back: whoever uses it asks whether an ad is loaded, or
// just asks it to show. Every call lands in the ad journal (network "primary").
//
//   primary::initialize(engine(), appid);
//   primary::BannerView banner(engine(), bannerid, primary::AdSize::kBanner, primary::AdPosition::Bottom);
//   banner.load(primary::AdRequest::Builder().add_test_device(primary::kTestDeviceId).build());
#include <memory>
#include <string>
#include <vector>

namespace tharvos {
class Engine;
class NetworkAd;
}  // namespace tharvos

namespace tharvos::adnet::primary {

// The test device this build names in its banner and interstitial requests (32 hexadecimal
// digits); a request that names any test device gets test ads.
inline constexpr const char* kTestDeviceId = "5F3C9A0E7B214D86A1C0E94B27D3F816";

// Starts the network for this app; loads before it fail ("Not initialised").
void initialize(Engine& engine, const std::string& app_id);

// What a load asks for, built fresh for each load.
class AdRequest {
public:
    class Builder {
    public:
        Builder& add_test_device(std::string device_id);
        AdRequest build() const { return AdRequest(test_devices_); }

    private:
        std::vector<std::string> test_devices_;
    };

    const std::vector<std::string>& test_devices() const { return test_devices_; }

private:
    explicit AdRequest(std::vector<std::string> test_devices) : test_devices_(std::move(test_devices)) {}
    std::vector<std::string> test_devices_;
};

struct AdSize {
    int width;
    int height;
    static const AdSize kBanner;  // the network's standard banner, 320 by 50
    bool operator==(const AdSize&) const = default;
};
inline constexpr AdSize AdSize::kBanner{320, 50};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner: shows once loaded if asked to show, before or after; stays until hidden or destroyed.
// A destroyed banner does nothing more, whatever it is asked.
class BannerView {
public:
    BannerView(Engine& engine, std::string unit_id, AdSize size, AdPosition position);

    void load(const AdRequest& request);
    void show();
    void hide();
    void set_position(AdPosition position);
    void destroy();

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const;
    bool destroyed() const;

private:
    Engine* engine_;
    std::shared_ptr<NetworkAd> ad_;
    AdSize size_;
    AdPosition position_;
};

// One interstitial; shown once at most. Dropping it does not destroy it at the network.
class InterstitialAd {
public:
    InterstitialAd(Engine& engine, std::string unit_id);

    void load(const AdRequest& request);
    bool is_loaded() const;
    // Shows it if it is loaded; otherwise nothing.
    void show();
    void destroy();

private:
    Engine* engine_;
    std::shared_ptr<NetworkAd> ad_;
};

// The process-wide rewarded video: every handle from instance() is the same object. Each load
// names its ad unit.
class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd instance(Engine& engine);

    void load(const AdRequest& request, const std::string& unit_id);
    bool is_loaded() const;
    // Shows it if it is loaded; otherwise nothing.
    void show();

private:
    RewardBasedVideoAd(Engine& engine, std::shared_ptr<NetworkAd> ad) : engine_(&engine), ad_(std::move(ad)) {}
    Engine* engine_;
    std::shared_ptr<NetworkAd> ad_;
};

}  // namespace tharvos::adnet::primary
