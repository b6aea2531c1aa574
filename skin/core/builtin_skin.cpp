/*
 * Loads a serialised skin database into the toolkit's built-in skin and turns its named images
 * into usable pictures. LoadBuiltinImages replaces the database, drops any earlier decoded grids
 * and keeps the single images as raw bytes. The grids of caption buttons, scroll bar parts, radio
 * buttons and check boxes are decoded only on the first call to Decoded and cached in cells_ after
 * that. Image names are built by joining element, orientation, part, state and checked names with
 * underscores. A name missing from the database yields an empty bitmap.
 */
#include "skin/core/builtin_skin.h"

#include <string>

#include "skin/core/image_from_bytes.h"
#include "skin/core/toolkit.h"

namespace lirvo {
namespace {

// The names the images are stored under: element, state and, for check
// marks, checked or not.
constexpr const char* kStateNames[] = {"正常", "点燃", "按下"};
constexpr const char* kCheckedNames[] = {"正常", "选中"};
constexpr const char* kCaptionKindNames[] = {"关闭", "最大化", "还原", "最小化", "菜单", "帮助", "皮肤"};
constexpr const char* kOrientationNames[] = {"横向", "纵向"};
constexpr const char* kScrollPartNames[] = {"减少按钮", "滚动条体", "增加按钮"};

// Puts an underscore between parts, so {"a", "b", "c"} gives "a_b_c"; while nothing has been
// joined yet, no underscore is added.
std::string Join(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : "_") + part;
    return joined;
}

// A missing or empty entry gives a default bitmap, so nothing is decoded from empty bytes.
GdipBitmap DecodeNamed(const SkinDatabase& database, const std::string& name) {
    const ByteArray bytes = database.GetDataByName(name);
    return bytes.empty() ? GdipBitmap() : ImageFromBytes(bytes);
}

// Check boxes and radio buttons: normal-unchecked, normal-checked, hot-..., pressed-...
void DecodeCheckMarks(const SkinDatabase& database, const char* element,
                      std::array<std::array<GdipBitmap, 3>, 2>& cells) {
    // Fills cells[checked][state]: the outer index is checked or not, the inner one the state in
    // kStateNames order.
    for (int state = 0; state < 3; ++state)
        for (int checked = 0; checked < 2; ++checked)
            cells[checked][state] = DecodeNamed(database, Join({element, kStateNames[state], kCheckedNames[checked]}));
}

}  // namespace

// The grids are built once per database; after the database changes, ForgetDecoded must run first
// or the old pictures stay.
const BuiltinSkin::Cells& BuiltinSkin::Decoded() const {
    if (cells_) return *cells_;
    Cells& cells = cells_.emplace();
    // Seven caption kinds by three states, matching the sizes of kCaptionKindNames and
    // kStateNames.
    for (int kind = 0; kind < 7; ++kind)
        for (int state = 0; state < 3; ++state)
            cells.captionButtons[kind][state] = DecodeNamed(database, Join({kCaptionKindNames[kind], kStateNames[state]}));
    for (int orientation = 0; orientation < 2; ++orientation)
        for (int part = 0; part < 3; ++part)
            for (int state = 0; state < 3; ++state)
                cells.scrollBar[orientation][part][state] = DecodeNamed(
                    database, Join({"滚动条", kOrientationNames[orientation], kScrollPartNames[part], kStateNames[state]}));
    DecodeCheckMarks(database, "单选框", cells.radioButton);
    DecodeCheckMarks(database, "选择框", cells.checkBox);
    return cells;
}

void LoadBuiltinImages(std::span<const std::uint8_t> serialisedSkin) {
    ToolkitGlobals& toolkit = Toolkit();
    toolkit.skinOffsetX = 1;
    toolkit.skinOffsetY = 0;
    BuiltinSkin& skin = toolkit.builtinSkin;
    skin.database.LoadFromBytes(ByteArray(serialisedSkin.begin(), serialisedSkin.end()));
    // Clears the cache so that the next Decoded call reads from the newly loaded database.
    skin.ForgetDecoded();
    const SkinDatabase& database = skin.database;

    // These single images are stored as raw bytes and are not decoded here.
    const auto bytes = [&](const char* name) { return database.GetDataByName(name); };
    skin.tabArrows = {bytes("选择夹左"), bytes("选择夹右")};
    skin.messageIcons = {bytes("DeVU_信息图标"), bytes("DeVU_询问图标"), bytes("DeVU_错误图标"), bytes("DeVU_警告图标")};
    skin.chevronStripe = bytes("连接图片");
    skin.progressHighlight = bytes("进度图片");
    skin.calendarSteps = {bytes("Year_加"), bytes("Month_加")};
    skin.sliderTrack = bytes("滑块条_背");
    skin.plusMinus = {bytes("加号图"), bytes("减号图")};
    skin.submenuArrow = bytes("子菜单");
}

}  // namespace lirvo
