/*
 * Reads the pairing records from cloud JSON and writes the cached ones back. Each fromJSON goes
 * through pairingText and pairingList, which turn a value of the wrong kind into an empty text or
 * list, so a bad field never stops the rest of the record. Nested records are read by the same
 * helpers, from a category down to its products and their link modes. A prepare step's content is
 * then picked out of a product already read, by link mode.
 */
#include "features/pairing/model/JVPairingModels.h"

namespace {

// Numbers are accepted as well as texts, so an id sent as a number is kept as its text. Any other
// kind reads as empty.
std::string pairingText(const Value& json, std::string_view key)
{
    const Value& v = json[key];
    return v.isString() || v.isNumber() ? v.stringValue() : std::string();
}

// T needs a static fromJSON. Order is kept, but items that are no dictionary are dropped, so an
// index in the result may differ from the one in the array: of {..}, 5, {..} the third item ends
// up at index 1.
template<class T>
std::vector<T> pairingList(const Value& array)
{
    std::vector<T> out;
    if (!array.isArray())
        return out;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(T::fromJSON(item));
    return out;
}

template<class T>
Value pairingListJSON(const std::vector<T>& list)
{
    Value out = Value::array({});
    for (const auto& item : list)
        out.append(item.toJSON());
    return out;
}

// Only the keys that are set, as the caches keep them.
void setIfAny(Value& dict, const char* key, const std::string& text)
{
    if (!text.empty())
        dict.set(key, text);
}

} // namespace

std::string NSStringFromJVLinkMode(int mode)
{
    switch (mode) {
    case JVLinkModeDefault: return "JVLinkModeDefault";
    case JVLinkModeEZ: return "JVLinkModeEZ";
    case JVLinkModeAP: return "JVLinkModeAP";
    case JVLinkModeZIGSUB: return "JVLinkModeZIGSUB";
    case JVLinkModeQRCode: return "JVLinkModeQRCode";
    case JVLinkModeNB: return "JVLinkModeNB";
    case JVLinkModeGPRS: return "JVLinkModeGPRS";
    case JVLinkModeBT: return "JVLinkModeBT";
    case JVLinkModeWC: return "JVLinkModeWC";
    case JVLinkMode433SUB: return "JVLinkMode433SUB";
    case JVLinkModeCaptureDevice: return "JVLinkModeCaptureDevice";
    case JVLinkModeEnd: return "JVLinkModeEnd";
    default: return "";
    }
}

// The list is read by JVCommonLeadModel, which holds the answer's guide pages; only that part is
// passed on.
std::vector<JVActivatorLeadModel> JVActivatorLeadListFromJSON(const Value& answer)
{
    return JVCommonLeadModel::fromJSON(answer).activatorLeadList;
}

JVALinkModeModel JVALinkModeModel::fromJSON(const Value& json)
{
    JVALinkModeModel m;
    m.title = pairingText(json, "title");
    m.desText = pairingText(json, "desText");
    // A mode may come as a number or as a text; any other kind gives 0, which is
    // JVLinkModeDefault.
    m.linkMode = json["linkMode"].isNumber() || json["linkMode"].isString() ? int(json["linkMode"].intValue()) : 0;
    // The guide pages stay raw JSON here and are parsed only when forLinkMode needs them. The
    // value is always an array, so toJSON writes one too.
    m.leadList = json["leadList"].isArray() ? json["leadList"] : Value::array({});
    return m;
}

Value JVALinkModeModel::toJSON() const
{
    return Value::dict({ { "title", title }, { "desText", desText }, { "linkMode", linkMode }, { "leadList", leadList } });
}

JVDeviceCategoryModel JVDeviceCategoryModel::fromJSON(const Value& json)
{
    JVDeviceCategoryModel m;
    m.icon = pairingText(json, "icon");
    m.name = pairingText(json, "name");
    m.pid = pairingText(json, "pid");
    m.activatorDes = pairingText(json, "activatorDes");
    m.sale = pairingText(json, "sale");
    m.capability = json["capability"].intValue();
    m.category = pairingText(json, "category");
    m.linkModes = pairingList<JVALinkModeModel>(json["linkModes"]);
    m.nProcess = json["nProcess"].boolValue();
    m.enableLead = json["enableLead"].boolValue();
    // Always a dictionary after reading, so displayText and forLinkMode can look up keys without
    // checking its kind.
    m.display = json["display"].isDictionary() ? json["display"] : Value::dict();
    return m;
}

JVALeadModel JVALeadModel::fromJSON(const Value& json)
{
    JVALeadModel m;
    m.title = pairingText(json, "title");
    m.iconUrl = pairingText(json, "iconUrl");
    m.videoUrl = pairingText(json, "videoUrl");
    return m;
}

// Pages and texts come from different places: the pages from the product's link modes, the texts
// from its display dictionary. Either may be missing without affecting the other.
JVActivatorPrepareModel JVActivatorPrepareModel::forLinkMode(const JVDeviceCategoryModel& category, int mode)
{
    JVActivatorPrepareModel m;
    for (const auto& link : category.linkModes) {
        if (link.linkMode != mode)
            continue;
        m.leadList = pairingList<JVALeadModel>(link.leadList);
        // Only the first entry of the mode counts, even when its page list is empty and a later
        // entry of the same mode has pages.
        break;
    }
    // Indexed by the JVLinkMode value, so the order must follow the enum: mode 3 gives "zigsub"
    // and reads "zigsubHelpUrl", "zigsubTip" and so on.
    static const char* const prefixes[] = { nullptr, "ez", "ap", "zigsub", "qc", "nb", "gprs", "bt", "wc", "sub433" };
    // Must come before the table is read: slot 0 is null, which a std::string cannot be built
    // from, and modes such as 1000 lie past its end. Those modes keep their guide pages but get no
    // texts.
    if (mode < 1 || mode > 9)
        return m;
    std::string prefix = prefixes[mode];
    const Value& d = category.display;
    m.helpUrl = pairingText(d, prefix + "HelpUrl");
    m.btnTitle = pairingText(d, prefix + "AddBtText");
    m.detailText = pairingText(d, prefix + "Tip");
    m.iconUrl = pairingText(d, prefix + "TipIconUrl");
    m.videoUrl = pairingText(d, prefix + "VideoUrl");
    return m;
}

std::string JVDeviceCategoryModel::displayText(std::string_view key) const { return pairingText(display, key); }

// The capability, link modes and two flags are written even when zero, empty or false; the texts
// only when set.
Value JVDeviceCategoryModel::toJSON() const
{
    Value out = Value::dict({ { "capability", capability }, { "linkModes", pairingListJSON(linkModes) },
        { "nProcess", nProcess }, { "enableLead", enableLead } });
    if (display.isDictionary() && display.count() > 0)
        out.set("display", display);
    setIfAny(out, "icon", icon);
    setIfAny(out, "name", name);
    setIfAny(out, "pid", pid);
    setIfAny(out, "activatorDes", activatorDes);
    setIfAny(out, "sale", sale);
    setIfAny(out, "category", category);
    if (display.count())
        out.set("display", display);
    return out;
}

bool JVDeviceCategoryModel::offersLinkMode(int mode) const
{
    for (const auto& link : linkModes)
        if (link.linkMode == mode)
            return true;
    return false;
}

JVACategoryLevel1Model JVACategoryLevel1Model::fromJSON(const Value& json)
{
    // The values fill the struct by position, so they must stay in the order its fields are
    // declared: name, level1Code, type.
    return { pairingText(json, "name"), pairingText(json, "level1Code"), pairingText(json, "type") };
}

Value JVACategoryLevel1Model::toJSON() const
{
    Value out = Value::dict();
    setIfAny(out, "name", name);
    setIfAny(out, "level1Code", level1Code);
    setIfAny(out, "type", type);
    return out;
}

JVACategoryLevel2Model JVACategoryLevel2Model::fromJSON(const Value& json)
{
    return { pairingText(json, "name"), pairingText(json, "tagCode"), pairingList<JVDeviceCategoryModel>(json["level3Items"]) };
}

Value JVACategoryLevel2Model::toJSON() const
{
    // Written even when empty, unlike the two texts, so a group without products keeps an empty
    // array.
    Value out = Value::dict({ { "level3Items", pairingListJSON(level3Items) } });
    setIfAny(out, "name", name);
    setIfAny(out, "tagCode", tagCode);
    return out;
}

JVACategoryModel JVACategoryModel::fromJSON(const Value& json)
{
    JVACategoryModel m;
    m.superName = pairingText(json, "superName");
    m.level1List = pairingList<JVACategoryLevel1Model>(json["level1List"]);
    m.defaultLevel2List = pairingList<JVACategoryLevel2Model>(json["defaultLevel2List"]);
    m.defaultWglist = pairingList<JVDeviceCategoryModel>(json["defaultWglist"]);
    return m;
}

// These list functions give callers the file's private templates for the two level records, for
// lists that are read or stored apart from a whole catalogue.
std::vector<JVACategoryLevel1Model> JVACategoryLevel1ListFromJSON(const Value& array)
{
    return pairingList<JVACategoryLevel1Model>(array);
}

std::vector<JVACategoryLevel2Model> JVACategoryLevel2ListFromJSON(const Value& array)
{
    return pairingList<JVACategoryLevel2Model>(array);
}

Value JVACategoryLevel1ListToJSON(const std::vector<JVACategoryLevel1Model>& list) { return pairingListJSON(list); }
Value JVACategoryLevel2ListToJSON(const std::vector<JVACategoryLevel2Model>& list) { return pairingListJSON(list); }
