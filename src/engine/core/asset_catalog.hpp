#pragma once
// What the assets folder offers by name (sprites, fonts), read from its manifest. Scene fields
// that name an asset are checked against it at load, so a misspelled sprite stops the load
// with the file, the object and the field, instead of drawing nothing later.
//
// assets/manifest.json:
//     {"sprites": ["ui/button", "ui/panel"], "fonts": []}
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace tharvos {

enum class AssetKind { Sprite, Font };

// The singular, for errors: "names sprite \"ui/x\"".
std::string_view asset_kind_name(AssetKind kind);

// A named asset of one kind. Empty means none: a plain rectangle for an image, the default
// font for a text.
template <AssetKind K>
struct AssetRef {
    std::string name;

    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

using SpriteRef = AssetRef<AssetKind::Sprite>;
using FontRef = AssetRef<AssetKind::Font>;

class AssetCatalog {
public:
    // Reads DIR/manifest.json. A missing manifest offers nothing; a damaged one offers nothing
    // and returns one line naming the file and the place ("" when all is well).
    std::string load(const std::string& assets_dir);

    bool offers(AssetKind kind, std::string_view name) const;
    // The manifest's path, for errors that send someone to fix it.
    const std::string& source() const { return source_; }

private:
    std::map<AssetKind, std::set<std::string, std::less<>>> names_;
    std::string source_ = "manifest.json";
};

}  // namespace tharvos
