#pragma once
#include <string>
#include <vector>

namespace tharvos {

// Opens outside addresses for the game (the store page, the privacy page). Every form keeps
// the addresses it was asked to open, in order, so the QA driver can read them back.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    void open(std::string url) {
        hand_to_device(url);
        opened_.push_back(std::move(url));
    }
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    virtual void hand_to_device(const std::string& url) = 0;

private:
    std::vector<std::string> opened_;
};

// Headless: there is no browser to hand an address to, so it is only recorded.
class RecordingUrlOpener final : public UrlOpener {
protected:
    void hand_to_device(const std::string&) override {}
};

}  // namespace tharvos
