/*
 * Walks an add-on file and the archives nested in it, gathering importable items and findings in
 * one report. Check tests the name and the file's presence, then Walk::Archive lists the entries
 * and passes them to World or to Packs. Both end in Item, which reads the manifest and the level
 * name; Packs also sends inner archives through Nested back to Archive. A broken entry rule ends
 * the work on that archive alone, so its siblings are still checked. The byte total and the nested
 * count run on through the whole walk.
 */
#include "app/editor_tools/addon_file_check.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <set>
#include <string_view>

#include "app/editor_tools/pack_manifest_check.h"
#include "platform/core/errors.h"
#include "platform/files/file_ops.h"
#include "platform/files/paths.h"
#include "platform/files/zip_check.h"

namespace EditorScripts::AddonPageScripts {

namespace {

using platform::FileOps;
using platform::Paths;
using platform::ZipReader;

constexpr const char* kManifest = "manifest.json";
constexpr const char* kLevel = "level.dat";
constexpr const char* kLevelName = "levelname.txt";
constexpr uint64_t kMaxLevelNameBytes = 4096;
// An entry name part longer than this is no file name anywhere.
constexpr size_t kMaxNamePartBytes = Paths::kMaxFileNameBytes;

enum class FileKind { Addon, Pack, World, Template };

// Goes by the extension alone and ignores case, so "Cosy.MCPACK" is a Pack. Packs also uses it to
// pick out the archives to open inside another one.
std::optional<FileKind> KindOfName(const std::string& name) {
  std::string extension = FileOps::ToLower(FileOps::Extension(name));
  if (extension == ".mcaddon") return FileKind::Addon;
  if (extension == ".mcpack") return FileKind::Pack;
  if (extension == ".mcworld") return FileKind::World;
  if (extension == ".mctemplate") return FileKind::Template;
  return std::nullopt;
}

std::string SizeText(uint64_t bytes) {
  return std::to_string(bytes) + " bytes";
}

// The entry's name as a path below the archive's root: backslashes read as the separators they
// were meant to be, empty and "." parts dropped. An error text when it is absolute or climbs out.
struct NormalName {
  std::string path;
  std::string error;
};

// For example, "a\.\b//c.png" becomes "a/b/c.png". Later steps compare and cut these names as
// plain text, so they rely on single forward slashes and no slash at either end.
NormalName Normalise(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.starts_with("/")) return {{}, "is an absolute path"};
  // Catches "C:\x" and also "c:x". The cast is needed because isalpha is undefined for negative
  // char values.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    return {{}, "is an absolute path (it starts with a drive letter)"};
  std::string path;
  size_t start = 0;
  // With <= a name ending in a slash gets one more round with an empty part, which is dropped;
  // start then becomes size + 1 and the loop ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part(name.data() + start, end - start);
    // Refused wherever it stands: "a/../b" is an error too, although it would stay inside the
    // archive.
    if (part == "..") return {{}, "climbs out of its folder with '..'"};
    if (part.size() > kMaxNamePartBytes)
      return {{}, "has a part longer than " + std::to_string(kMaxNamePartBytes) + " bytes"};
    if (!part.empty() && part != ".") {
      if (!path.empty()) path += '/';
      path += part;
    }
    start = end + 1;
  }
  return {path, {}};
}

// "a/b/c" gives "a/b", and "c" gives "", which stands for the archive's root throughout.
std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LastPart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when `path` lies inside the folder `root` ("" is the archive's root).
bool IsBelow(const std::string& path, const std::string& root) {
  // The slash test keeps "packs/a.png" from counting as below "pack". A path equal to a root that
  // is not empty is not below it.
  return root.empty() ||
         (path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/');
}

std::string BelowRoot(const std::string& path, const std::string& root) {
  // Holds only for a path that IsBelow accepts: the + 1 skips the slash, so "cosy/textures/a.png"
  // under "cosy" gives "textures/a.png".
  return root.empty() ? path : path.substr(root.size() + 1);
}

// A folder name the game's worlds folder can take.
std::string WorldFolderName(const std::string& name) {
  if (!Paths::IsPlainFileName(name) || name.starts_with(".")) return "world";
  return name;
}

// The state of one check. Nested archives are handled by the same object, so their findings, items
// and byte counts add to those of the outer file.
class Walk {
 public:
  Walk(const std::string& scratch, const AddonFileCheck::Limits& limits)
      : _scratch(scratch), _limits(limits) {}

  AddonFileCheck::Report& Result() { return _report; }

  void Refuse(const std::string& rule, const std::string& where, const std::string& message) {
    _report.findings.push_back({ImportFinding::Severity::Refusal, rule, where, message});
  }

  // `path` is where the archive is read from, `label` the name findings show; they differ for
  // nested archives, which are read from numbered copies.
  void Archive(const std::string& path, const std::string& label, FileKind kind, int depth) {
    if (auto failure = platform::ZipCheck::Check(path)) {
      Refuse("archive", label, "not a readable ZIP archive: " + failure->Text());
      return;
    }
    std::shared_ptr<ZipReader> reader;
    try {
      // Shared, because each item found keeps the reader to unpack its entries after the walk has
      // ended.
      reader = std::make_shared<ZipReader>(path);
    } catch (const platform::ZipContentError& error) {
      Refuse("archive", label, error.what());
      return;
    }
    std::vector<std::pair<uint64_t, std::string>> files;
    if (!ListFiles(*reader, label, files)) return;

    // World files are not searched for inner archives; an add-on file inside one is simply one of
    // the world's files.
    if (kind == FileKind::World || kind == FileKind::Template) {
      World(reader, label, files);
      return;
    }
    Packs(reader, label, kind, depth, files);
  }

 private:
  // The archive's files under their normal names; false when an entry broke a rule.
  bool ListFiles(const ZipReader& reader, const std::string& label,
                 std::vector<std::pair<uint64_t, std::string>>& files) {
    // The report may already hold findings from other archives, so success is judged by whether
    // the count grows here.
    size_t findings = _report.findings.size();
    std::set<std::string> names;
    for (const auto& entry : reader.Entries()) {
      std::string where = label + "/" + entry.name;
      if (entry.isLink) {
        Refuse("entry-link", where, "is a symbolic link");
        continue;
      }
      if (entry.isEncrypted) {
        Refuse("entry-encrypted", where, "is encrypted");
        continue;
      }
      NormalName normal = Normalise(entry.name);
      if (!normal.error.empty()) {
        Refuse("entry-path", where, normal.error);
        continue;
      }
      // Folder entries have had their names checked by now, but they count neither towards the
      // sizes nor as possible duplicates.
      if (entry.isDirectory) continue;
      // A name such as "." passes Normalise and leaves an empty path.
      if (normal.path.empty()) {
        Refuse("entry-path", where, "has no file name");
        continue;
      }
      if (entry.size > _limits.maxEntryBytes) {
        Refuse("entry-size", where,
               "unpacks to " + SizeText(entry.size) + ", more than the limit of " +
                   SizeText(_limits.maxEntryBytes));
        continue;
      }
      // Runs over all archives: a nested archive counts once as an entry of its parent, and its
      // own entries are added when it is opened.
      _totalBytes += entry.size;
      if (_totalBytes > _limits.maxTotalBytes) {
        Refuse("entry-size", label,
               "unpacks to more than the limit of " + SizeText(_limits.maxTotalBytes) + " in all");
        // The total never goes down, so going on would report the same overrun for later entries.
        return false;
      }
      // Compared after normalising, so "a/b" and "a\b" clash.
      if (!names.insert(normal.path).second) {
        Refuse("entry-path", where, "names the same file as another entry");
        continue;
      }
      files.emplace_back(entry.index, normal.path);
    }
    for (const auto& [index, name] : files) {
      // Climbs from each file to the root. With files "a" and "a/b/c", the second one gives "a/b"
      // and then "a", which is a file, so it is refused.
      for (std::string folder = ParentOf(name); !folder.empty(); folder = ParentOf(folder)) {
        if (names.contains(folder)) {
          Refuse("entry-path", label + "/" + folder,
                 "is a file and also a folder of other entries");
          break;
        }
      }
    }
    return _report.findings.size() == findings;
  }

  // A world file: its level.dat at the root, or in the one folder that holds everything.
  void World(const std::shared_ptr<ZipReader>& reader, const std::string& label,
             const std::vector<std::pair<uint64_t, std::string>>& files) {
    std::set<std::string> names;
    std::set<std::string> tops;
    for (const auto& [index, name] : files) {
      names.insert(name);
      // A file at the root has no slash, so its whole name becomes a top; one loose file beside a
      // folder is enough to make two tops.
      tops.insert(name.substr(0, name.find('/')));
    }
    std::string root;
    if (!names.contains(kLevel)) {
      // The size test comes first, since an archive without files has no first top to read.
      if (tops.size() == 1 && names.contains(*tops.begin() + "/" + kLevel)) {
        root = *tops.begin();
      } else {
        Refuse("level-dat", label, "has no level.dat at its root, so it is no world");
        return;
      }
    }
    Item(reader, label, root, FileOps::FileNameWithoutExtension(LastPart(label)), files, names);
  }

  void Packs(const std::shared_ptr<ZipReader>& reader, const std::string& label, FileKind kind,
             int depth, const std::vector<std::pair<uint64_t, std::string>>& files) {
    std::set<std::string> names;
    std::vector<std::string> roots;
    for (const auto& [index, name] : files) {
      names.insert(name);
      std::string last = LastPart(name);
      // A folder holding both files is added twice here; the equality test further down drops the
      // second.
      if (last == kManifest || last == kLevel) roots.push_back(ParentOf(name));
    }
    // Outermost first; a folder with a manifest inside a pack or a world belongs to it.
    std::sort(roots.begin(), roots.end(), [](const std::string& a, const std::string& b) {
      auto depthOf = [](const std::string& p) {
        return p.empty() ? 0 : 1 + std::count(p.begin(), p.end(), '/');
      };
      // Depth is 0 for "", 1 for "a" and 2 for "a/b". Equal depths go by name, so the order of the
      // items does not depend on the order of the entries.
      return std::make_pair(depthOf(a), a) < std::make_pair(depthOf(b), b);
    });
    std::vector<std::string> tops;
    for (const auto& root : roots) {
      // Relies on the sort: an enclosing folder is already in `tops` when its subfolders come up.
      bool inside = std::any_of(tops.begin(), tops.end(), [&](const std::string& top) {
        return top == root || IsBelow(root, top);
      });
      if (!inside) tops.push_back(root);
    }
    std::vector<std::pair<uint64_t, std::string>> nested;
    for (const auto& [index, name] : files) {
      // An add-on file inside a pack or world stays an ordinary file of it and is not opened. When
      // the archive's root is itself an item, nothing counts as nested.
      bool inItem =
          std::any_of(tops.begin(), tops.end(),
                      // Clang 14 captures no structured binding: name it again.
                      [&file = name](const std::string& top) { return IsBelow(file, top); });
      if (!inItem && KindOfName(name)) nested.emplace_back(index, name);
    }
    // Either one is enough. Other files outside the items, such as a readme beside two packs, give
    // no finding.
    if (tops.empty() && nested.empty()) {
      Refuse("manifest", label,
             kind == FileKind::Pack ? "has no manifest.json, so it is no pack"
                                    : "holds no pack (no manifest.json), world (no level.dat) "
                                      "or add-on file");
      return;
    }
    for (const auto& top : tops) {
      // An item at the archive's root has no folder of its own, so it takes the archive's name:
      // "cosy.mcaddon" gives "cosy".
      std::string folder =
          top.empty() ? FileOps::FileNameWithoutExtension(LastPart(label)) : LastPart(top);
      Item(reader, label, top, folder, files, names);
    }
    for (const auto& [index, name] : nested) Nested(*reader, label, index, name, depth);
  }

  void Nested(ZipReader& reader, const std::string& label, uint64_t index, const std::string& name,
              int depth) {
    std::string where = label + "/" + name;
    // The file given to Check has depth 0, so archives at depths 1 up to the limit are opened and
    // the next level is refused.
    if (depth + 1 > platform::ZipCheck::kMaxNestingDepth) {
      Refuse("nesting", where,
             "is an archive nested more than " +
                 std::to_string(platform::ZipCheck::kMaxNestingDepth) + " deep");
      return;
    }
    // The counter is never reset, so archives with equal names in different folders or parents get
    // separate copies.
    std::string copy = Paths::Combine(_scratch, "nested-" + std::to_string(++_nestedCount) +
                                                    FileOps::ToLower(FileOps::Extension(name)));
    try {
      reader.Extract(index, copy, _limits.maxEntryBytes);
    } catch (const platform::ZipContentError& error) {
      Refuse("archive", where, error.what());
      return;
    }
    // The kind is known to exist, since Packs collects only names that have one.
    Archive(copy, where, *KindOfName(name), depth + 1);
  }

  // One pack or world whose root folder is `root` ("" for the archive's root).
  void Item(const std::shared_ptr<ZipReader>& reader, const std::string& label,
            const std::string& root, const std::string& folder,
            const std::vector<std::pair<uint64_t, std::string>>& files,
            const std::set<std::string>& names) {
    auto inRoot = [&](const char* file) { return root.empty() ? file : root + "/" + file; };
    AddonFileCheck::Item item;
    item.where = root.empty() ? label : label + "/" + root;
    item.archive = reader;
    // Filled before anything is read, because ReadEntry looks files up in this list by their path
    // below the root.
    for (const auto& [index, name] : files)
      if (IsBelow(name, root)) item.files.emplace_back(index, BelowRoot(name, root));
    // A level.dat decides: a folder that also has a manifest is still a world, and its manifest is
    // checked as well.
    item.isWorld = names.contains(inRoot(kLevel));
    bool hasManifest = names.contains(inRoot(kManifest));
    if (hasManifest) {
      auto text = ReadEntry(*reader, item, kManifest, _limits.maxManifestBytes);
      if (!text) return;
      auto checked = PackManifestCheck::Check(*text, item.where + "/" + kManifest);
      bool refused = std::any_of(checked.findings.begin(), checked.findings.end(),
                                 [](const ImportFinding& f) { return f.IsRefusal(); });
      // Findings that are not refusals are kept too; only a refusal drops the item.
      for (auto& finding : checked.findings) _report.findings.push_back(std::move(finding));
      if (refused) return;
      // The next lines read the manifest without a test, so a check without a refusal must always
      // supply one.
      item.manifest = std::move(checked.manifest);
      if (!item.isWorld && item.manifest->kind == PackManifest::Kind::WorldTemplate) {
        Refuse("level-dat", item.where, "is a world template without a level.dat");
        return;
      }
    }
    if (item.isWorld) {
      item.worldFolder = WorldFolderName(folder);
      // The folder name stands unless levelname.txt has a first line with text: "Cosy\r\nx" shows
      // "Cosy", and an empty first line changes nothing.
      item.shownName = item.worldFolder;
      if (names.contains(inRoot(kLevelName))) {
        auto text = ReadEntry(*reader, item, kLevelName, kMaxLevelNameBytes);
        if (!text) return;
        std::string line = text->substr(0, text->find_first_of("\r\n"));
        if (!line.empty()) item.shownName = line;
      }
    } else {
      // Without a level.dat, this folder was chosen for its manifest.json, so the manifest has
      // been read by now.
      item.shownName = item.manifest->name;
    }
    // Added last, so an early return above leaves the item out of the report.
    _report.items.push_back(std::move(item));
  }

  // The text of the item's file `name`; none (and a refusal) when it cannot be read whole.
  std::optional<std::string> ReadEntry(ZipReader& reader, const AddonFileCheck::Item& item,
                                       const std::string& name, uint64_t maxBytes) {
    std::string where = item.where + "/" + name;
    // Callers have already found the name in `names`, so what can fail here is the reading.
    for (const auto& [index, path] : item.files) {
      if (path != name) continue;
      try {
        return reader.Read(index, maxBytes);
      } catch (const platform::ZipContentError& error) {
        Refuse(name == kManifest ? "manifest-json" : "archive", where, error.what());
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::string _scratch;
  // A reference, so the caller's limits must live as long as the walk.
  const AddonFileCheck::Limits& _limits;
  AddonFileCheck::Report _report;
  uint64_t _totalBytes = 0;
  int _nestedCount = 0;
};

}  // namespace

bool AddonFileCheck::Report::Refused() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const ImportFinding& f) { return f.IsRefusal(); });
}

bool AddonFileCheck::IsAddonFileName(const std::string& name) {
  return KindOfName(name).has_value();
}

AddonFileCheck::Report AddonFileCheck::Check(const std::string& file, const std::string& scratch,
                                             const Limits& limits) {
  Walk walk(scratch, limits);
  std::string label = FileOps::FileName(file);
  // The name is judged before the disk is touched: a wrong extension is a finding even when the
  // file does not exist.
  auto kind = KindOfName(file);
  if (!kind) {
    walk.Refuse("file-type", label,
                "is not a file the game imports (.mcaddon, .mcpack, .mcworld or .mctemplate)");
    // Result returns a reference, so without the move the whole report would be copied.
    return std::move(walk.Result());
  }
  if (!Paths::FileExists(file)) {
    // A missing path throws instead of becoming a finding, and a folder named like a pack gives
    // EISDIR rather than ENOENT.
    platform::ThrowFileError(Paths::DirectoryExists(file) ? EISDIR : ENOENT, "Could not open file",
                             file);
  }
  walk.Archive(file, label, *kind, 0);
  return std::move(walk.Result());
}

}  // namespace EditorScripts::AddonPageScripts
