/*
 * Merges the values read from the add-on folders into the catalogue JSON, working on a copy in
 * memory and recording each difference on the way. A run loads and validates the file, collects
 * the wanted values of the folders, checks that their names clash with nothing, and only then
 * changes the document and saves it. Errors gathered before the changes begin stop the run, so a
 * catalogue is never written from part of the folders. Check mode takes the same path and stops
 * just short of writing, which is why both modes report the same differences.
 */
#include "app/editor_tools/catalogue_records.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/editor_tools/addon_folder.h"
#include "app/editor_tools/addon_record_values.h"
#include "app/editor_tools/tool_files.h"
#include "platform/core/errors.h"
#include "platform/files/file_ops.h"

namespace EditorScripts::AddonPageScripts {

namespace {

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;
using Difference = CatalogueRecords::Difference;
using Kind = CatalogueRecords::Difference::Kind;

constexpr const char* kRecordType = "UI.UIStates.AddonPageScripts.AddonPageData";
constexpr const char* kEntryType = "UI.UIStates.AddonPageScripts.CatalogueEntry";
constexpr const char* kCatalogueType = "UI.UIStates.AddonPageScripts.Catalogue";
constexpr const char* kCatalogueName = "catalogue";
constexpr const char* kDefaultCatalogue = "scenes/catalogue.json";
constexpr const char* kArchiveExtension = ".mcaddon";
// 16 << 20 is 16,777,216 bytes (16 MiB), the limit passed on when the catalogue is read.
constexpr size_t kMaxCatalogueBytes = size_t{16} << 20;
// Fields in the order a record and an entry declare them; others follow in their own order.
const std::vector<std::string> kRecordOrder = {
    "ModName", "ModSize",           "ModSha256",        "LocalizedDescriptions",
    "Images",  "SupportedVersions", "IsLoadFromServer", "ServerPathToMod"};
const std::vector<std::string> kEntryOrder = {"Record", "Title", "Icon"};

// Relies on ordered_json keeping keys as inserted: first those of `order` that are present, then
// the rest as they stood. With kEntryOrder, {Note, Icon, Record} becomes {Record, Icon, Note}; no
// missing key is made up.
OrderedJson Ordered(const OrderedJson& fields, const std::vector<std::string>& order) {
  OrderedJson result = OrderedJson::object();
  for (const auto& key : order)
    if (fields.contains(key)) result[key] = fields[key];
  for (const auto& [key, value] : fields.items())
    if (!result.contains(key)) result[key] = value;
  return result;
}

// What the tools own of one add-on, with the names of its record and entry in the catalogue.
struct Wanted : AddonRecordValues {
  // Both names are bare object names; the "$" is added where one object refers to another.
  std::string record;
  std::string entry;
};

// Serves one run. It keeps references to the options and the result, so both must outlive it, and
// the steps in Run depend on their order.
class Updater {
 public:
  explicit Updater(const CatalogueRecords::Options& options, CatalogueRecords::Result& result)
      : _options(options), _result(result) {}

  void Run() {
    Load();
    // The later steps index into the tables without checking them again, so they must not run on a
    // document that Load turned down.
    if (!_result.errors.empty()) return;
    std::vector<AddonFolder> folders;
    try {
      folders = AddonFolder::List(_options.contentDir);
    } catch (const platform::Error& error) {
      _result.errors.push_back(error.what());
      return;
    }
    _result.addons = folders.size();
    std::vector<Wanted> wanted;
    std::set<std::string> folderNames;
    // The loop goes on after a folder that gives no values, so one run can tell the errors of
    // several folders. The name is kept even then, as the folder does exist.
    for (const auto& folder : folders) {
      folderNames.insert(folder.Name());
      if (auto made = Make(folder)) wanted.push_back(std::move(*made));
    }
    ClaimNames(wanted);
    // The last stop before the document changes: errors from reading the folders and from name
    // clashes both end the run here.
    if (!_result.errors.empty()) return;
    for (const auto& addon : wanted) Apply(addon);
    NoteGoneFolders(folderNames);
    Save();
  }

 private:
  OrderedJson& Objects() { return _document["objects"]; }
  OrderedJson& Sprites() { return _document["sprites"]; }

  void Error(const std::string& text) { _result.errors.push_back(text); }
  void Note(Kind kind, std::string subject, std::string source) {
    _result.differences.push_back({kind, std::move(subject), std::move(source)});
  }

  // On return without an error, both tables exist as objects and each entry of "objects" has a
  // string "type" and, if it has "fields", an object there. The helpers below lean on this.
  void Load() {
    const std::string& file = _result.catalogueFile;
    std::error_code ignored;
    // A missing file is no error: the run starts from empty tables, and _original stays empty, so
    // Save sees a change even when there are no add-ons.
    if (!fs::exists(file, ignored)) {
      _document = {{"objects", OrderedJson::object()}, {"sprites", OrderedJson::object()}};
      return;
    }
    try {
      // The exact bytes are kept for Save, which compares them with the new text to tell whether
      // anything has to be written.
      _original = platform::FileOps::ReadAllBytes(file, kMaxCatalogueBytes);
      _document = OrderedJson::parse(_original);
    } catch (const OrderedJson::exception& error) {
      Error(file + ": not JSON: " + error.what());
      return;
    } catch (const platform::Error& error) {
      Error(error.what());
      return;
    }
    if (!_document.is_object()) return Error(file + ": not a JSON object of asset tables");
    // A missing table is filled in, while one of the wrong type is refused rather than replaced,
    // since replacing it would lose its content.
    for (const char* table : {"objects", "sprites"}) {
      if (!_document.contains(table)) _document[table] = OrderedJson::object();
      if (!_document[table].is_object())
        return Error(file + ": \"" + table + "\" is not an object of named assets");
    }
    for (const auto& [name, object] : Objects().items()) {
      // TypeOf reads "type" as a string without a test of its own and would throw on an object let
      // through here.
      if (!object.is_object() || !object.contains("type") || !object["type"].is_string() ||
          (object.contains("fields") && !object["fields"].is_object()))
        return Error(file + ": objects/" + name + " is not a record {\"type\", \"fields\"}");
    }
  }

  static std::string TypeOf(const OrderedJson& object) { return object["type"].get<std::string>(); }

  // A missing field and one that is not a string both come back as "", so callers need no type
  // checks.
  static std::string StringField(const OrderedJson& object, const char* field) {
    if (!object.contains("fields") || !object["fields"].contains(field)) return {};
    const auto& value = object["fields"][field];
    return value.is_string() ? value.get<std::string>() : std::string();
  }

  // The record whose ModName is the folder's archive, if any.
  std::optional<std::string> RecordOf(const std::string& folder) {
    // Matching goes by ModName and not by the object's name, so a record that was given another
    // name in the catalogue is still found and keeps that name.
    for (const auto& [name, object] : Objects().items()) {
      if (TypeOf(object) == kRecordType &&
          StringField(object, "ModName") == folder + kArchiveExtension)
        return name;
    }
    return std::nullopt;
  }

  std::optional<std::string> EntryOf(const std::string& record) {
    // An entry is tied to its record by the reference: record cosyCabin is looked for as
    // "$cosyCabin".
    for (const auto& [name, object] : Objects().items()) {
      if (TypeOf(object) == kEntryType && StringField(object, "Record") == "$" + record)
        return name;
    }
    return std::nullopt;
  }

  std::optional<Wanted> Make(const AddonFolder& folder) {
    // The name derived from the folder is a fallback for when no record carries this folder's
    // archive. It may already belong to something else, which ClaimNames finds out.
    std::string record = RecordOf(folder.Name()).value_or(AddonFolder::AssetName(folder.Name()));
    bool served = false;
    if (Objects().contains(record)) {
      const OrderedJson& fields = Objects()[record].value("fields", OrderedJson::object());
      // Only the JSON value true counts; the string "true" or a missing field leaves the add-on
      // packaged.
      served = fields.contains("IsLoadFromServer") && fields["IsLoadFromServer"] == true;
    }
    auto values = AddonRecordValues::Read(folder, _options.archivesDir, served, _result.errors);
    if (!values) return std::nullopt;
    Wanted addon{std::move(*values)};
    addon.record = record;
    // Without an entry that refers to the record, cosyCabin gets the name cosyCabinEntry.
    addon.entry = EntryOf(record).value_or(record + "Entry");
    return addon;
  }

  // New names must not land on an object or sprite of something else.
  void ClaimNames(const std::vector<Wanted>& wanted) {
    // Objects and sprites live in separate tables, so the same name in both is no clash.
    std::map<std::string, std::string> objects, sprites;
    auto claim = [&](std::map<std::string, std::string>& claimed, const std::string& name,
                     const std::string& folder, const char* table) {
      auto [it, fresh] = claimed.emplace(name, folder);
      // A folder may claim a name twice; two different folders may not, because the second would
      // overwrite the values of the first.
      if (!fresh && it->second != folder)
        Error("the add-on folders " + it->second + " and " + folder + " both name the " + table +
              " " + name + "; rename one folder");
    };
    for (const auto& addon : wanted) {
      claim(objects, addon.record, addon.folder, "object");
      claim(objects, addon.entry, addon.folder, "object");
      for (const auto& [sprite, file] : addon.sprites)
        claim(sprites, sprite, addon.folder, "sprite");
      // Reached with another ModName when RecordOf found nothing and the fallback name hit an
      // existing record. Going on would turn that record into this add-on's.
      if (Objects().contains(addon.record) && TypeOf(Objects()[addon.record]) == kRecordType &&
          StringField(Objects()[addon.record], "ModName") != addon.folder + kArchiveExtension)
        Error(_result.catalogueFile + ": objects/" + addon.record + " is the record of " +
              StringField(Objects()[addon.record], "ModName") + ", not of the add-on folder " +
              addon.folder);
      // Apply rebuilds the object under each of these names with its own type, so an object of
      // another type must be caught before that.
      for (const auto& [name, type] :
           {std::pair{addon.record, kRecordType}, std::pair{addon.entry, kEntryType}}) {
        if (Objects().contains(name) && TypeOf(Objects()[name]) != type)
          Error(_result.catalogueFile + ": objects/" + name + " is a " + TypeOf(Objects()[name]) +
                ", not the " + type + " the add-on folder " + addon.folder + " needs there");
      }
    }
  }

  void Apply(const Wanted& addon) {
    std::string folderPath =
        _options.contentDir + "/" + AddonFolder::kAddonsFolder + "/" + addon.folder;
    // A new record starts packaged; its fields are not told one by one.
    bool newRecord = !Objects().contains(addon.record);
    if (newRecord) {
      Note(Kind::Added, "record " + addon.record, folderPath);
      Objects()[addon.record] = {
          {"type", kRecordType},
          {"fields", {{"IsLoadFromServer", false}, {"ServerPathToMod", ""}}}};
    }
    // ordered_json stores its members in a vector, so adding a key can move the others. This
    // reference is done with before the entry is added below, and `entry` before ListEntry may add
    // a catalogue; keep that order.
    OrderedJson& record = Objects()[addon.record];
    OrderedJson fields = record.value("fields", OrderedJson::object());
    // fieldSources drives the update: a field it does not name keeps its present value.
    for (const auto& [field, source] : addon.fieldSources) {
      if (fields.contains(field) && fields[field] == addon.fields[field]) continue;
      if (!newRecord) Note(Kind::Changed, addon.record + "." + field, source);
      fields[field] = addon.fields[field];
    }
    // Rebuilt even when no value changed, which brings the fields into their stable order. If that
    // alone alters the text, Save reports it as a layout change.
    record = {{"type", kRecordType}, {"fields", Ordered(fields, kRecordOrder)}};

    bool newEntry = !Objects().contains(addon.entry);
    if (newEntry) {
      Note(Kind::Added, "entry " + addon.entry, folderPath);
      Objects()[addon.entry] = {{"type", kEntryType}, {"fields", OrderedJson::object()}};
    }
    OrderedJson& entry = Objects()[addon.entry];
    OrderedJson entryFields = entry.value("fields", OrderedJson::object());
    // Equal values return early, so a second run over unchanged folders records nothing. For a new
    // entry the values are set without a note, as the "Added" above stands for them.
    auto set = [&](const char* field, const OrderedJson& value, const std::string& source) {
      if (entryFields.contains(field) && entryFields[field] == value) return;
      if (!newEntry) Note(Kind::Changed, addon.entry + "." + field, source);
      entryFields[field] = value;
    };
    set("Record", "$" + addon.record, folderPath);
    set("Title", addon.title, addon.titleSource);
    // Without an icon the entry's present Icon stays as it is.
    if (!addon.icon.empty()) set("Icon", "$" + addon.icon, addon.iconSource);
    entry = {{"type", kEntryType}, {"fields", Ordered(entryFields, kEntryOrder)}};

    ListEntry(addon.entry, folderPath);
    ApplySprites(addon, folderPath);
  }

  void ListEntry(const std::string& entry, const std::string& source) {
    std::optional<std::string> catalogue;
    // The loop does not stop at a match, so with several objects of the catalogue type the last
    // one in file order is used.
    for (const auto& [name, object] : Objects().items())
      if (TypeOf(object) == kCatalogueType) catalogue = name;
    if (!catalogue) {
      catalogue = kCatalogueName;
      Note(Kind::Added, "catalogue " + *catalogue, _result.catalogueFile);
      Objects()[*catalogue] = {{"type", kCatalogueType},
                               {"fields", {{"Entries", OrderedJson::array()}}}};
    }
    OrderedJson& object = Objects()[*catalogue];
    if (!object.contains("fields")) object["fields"] = OrderedJson::object();
    OrderedJson& entries = object["fields"]["Entries"];
    // Covers a missing "Entries" too: indexing creates it as null, which is no array.
    if (!entries.is_array()) entries = OrderedJson::array();
    std::string reference = "$" + entry;
    // A reference already listed is not moved, so the order of the entries survives; a new one
    // goes to the end.
    if (std::find(entries.begin(), entries.end(), reference) != entries.end()) return;
    Note(Kind::Added, *catalogue + ".Entries " + reference, source);
    entries.push_back(reference);
  }

  void ApplySprites(const Wanted& addon, const std::string& folderPath) {
    std::set<std::string> names;
    for (size_t i = 0; i < addon.sprites.size(); ++i) {
      const auto& [name, file] = addon.sprites[i];
      names.insert(name);
      // Indexing adds a null for an unknown name, and the next line makes it an object. For a
      // known sprite just "file" is compared and set; its other keys stay.
      OrderedJson& sprite = Sprites()[name];
      if (!sprite.is_object()) sprite = OrderedJson::object();
      if (sprite.contains("file") && sprite["file"] == file) continue;
      // spriteSources runs parallel to sprites: index i must mean the same picture in both.
      Note(sprite.contains("file") ? Kind::Changed : Kind::Added, "sprite " + name,
           addon.spriteSources[i]);
      sprite["file"] = file;
    }
    // The tools' sprites of this add-on that name a picture no longer there.
    std::string prefix = std::string(AddonFolder::kPicturesInAssets) + "/" + addon.folder + "/";
    // Names are gathered first and erased afterwards, because erasing inside the loop would
    // invalidate its iterators.
    std::vector<std::string> stale;
    for (const auto& [name, sprite] : Sprites().items()) {
      if (names.contains(name) || !sprite.is_object() || !sprite.contains("file") ||
          !sprite["file"].is_string())
        continue;
      if (sprite["file"].get<std::string>().starts_with(prefix)) stale.push_back(name);
    }
    for (const auto& name : stale) {
      Note(Kind::Removed, "sprite " + name, folderPath + "/" + AddonFolder::kPictures);
      Sprites().erase(name);
    }
  }

  void NoteGoneFolders(const std::set<std::string>& folders) {
    for (const auto& [name, object] : Objects().items()) {
      if (TypeOf(object) != kEntryType) continue;
      std::string record = StringField(object, "Record");
      std::string mod;
      // A reference that leads to no object leaves `mod` empty, which ends in the note with "no
      // record's ModName".
      if (record.starts_with("$") && Objects().contains(record.substr(1)))
        mod = StringField(Objects()[record.substr(1)], "ModName");
      // "cosy-cabin.mcaddon" gives "cosy-cabin"; a name with another ending is compared whole.
      std::string folder = mod.ends_with(kArchiveExtension)
                               ? mod.substr(0, mod.size() - std::string(kArchiveExtension).size())
                               : mod;
      if (folders.contains(folder)) continue;
      _result.notes.push_back(_result.catalogueFile + ": entry " + name + " names " +
                              (mod.empty() ? "no record's ModName" : mod) +
                              ", and there is no add-on folder " + _options.contentDir + "/" +
                              AddonFolder::kAddonsFolder + "/" + folder + "; left as it is");
    }
  }

  void Save() {
    std::string text = _document.dump(2, ' ', false) + "\n";
    if (text == _original) return;
    // The text differs though no value does, for example through other indentation or key order.
    // The note makes sure that a check reports this as well.
    if (_result.differences.empty()) {
      Note(Kind::Changed, "the file's layout", "the tools' JSON writer");
    }
    if (_options.check) return;
    try {
      // A bare file name has no parent path, and then there is no folder to create.
      fs::path folder = fs::path(_result.catalogueFile).parent_path();
      if (!folder.empty()) platform::FileOps::CreateDirectory(folder.string());
      ToolFiles::Replace(_result.catalogueFile, text);
      // Set after Replace has returned, so a failed write leaves it false.
      _result.written = true;
    } catch (const platform::Error& error) {
      Error(error.what());
    }
  }

  const CatalogueRecords::Options& _options;
  CatalogueRecords::Result& _result;
  OrderedJson _document;
  // The catalogue's bytes as loaded, or empty when there was no file.
  std::string _original;
};

}  // namespace

std::string CatalogueRecords::Difference::Text(bool check) const {
  switch (kind) {
    case Kind::Changed:
      return check ? subject + " differs from " + source : "updated " + subject + " from " + source;
    case Kind::Added:
      return check ? "no " + subject + " (for " + source + ")"
                   : "added " + subject + " (for " + source + ")";
    case Kind::Removed:
      return check ? subject + " names a picture no longer in " + source
                   : "removed " + subject + " (no longer in " + source + ")";
  }
  // Reached for a value outside the enum; the cases above all return.
  return subject;
}

// The first place that holds a regular file wins. For a served "cosy-cabin" the order is
// DIR/cosy-cabin.mcaddon, DIR/server/addons/, DIR/assets/; for a packaged one the last two swap. A
// folder of that name is passed over.
std::string CatalogueRecords::FindArchive(const std::string& archivesDir,
                                          const std::string& folderName, bool served) {
  std::string name = folderName + kArchiveExtension;
  std::vector<std::string> places = {archivesDir + "/" + name};
  std::string assets = archivesDir + "/assets/" + name;
  std::string server = archivesDir + "/server/addons/" + name;
  if (served) {
    places.push_back(server);
    places.push_back(assets);
  } else {
    places.push_back(assets);
    places.push_back(server);
  }
  for (const auto& place : places) {
    std::error_code ignored;
    if (fs::is_regular_file(place, ignored)) return place;
  }
  return {};
}

CatalogueRecords::Result CatalogueRecords::Update(const Options& options) {
  Result result;
  result.catalogueFile = options.catalogueFile.empty()
                             ? options.contentDir + "/" + kDefaultCatalogue
                             : options.catalogueFile;
  // The temporary Updater ends with this statement, while the result it filled through its
  // reference lives on.
  Updater(options, result).Run();
  if (!result.errors.empty()) result.written = false;
  return result;
}

}  // namespace EditorScripts::AddonPageScripts
