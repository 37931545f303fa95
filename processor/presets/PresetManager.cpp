#include "processor/presets/PresetManager.h"

#include "processor/presets/AppDataFolder.h"
#include "processor/presets/FileSystemPath.h"
#include "processor/HeldParameterChanges.h"
#include "processor/ParameterIds.h"
#include "processor/presets/PresetFileLookup.h"
#include "processor/presets/PresetFolderScan.h"
#include "processor/presets/PresetNames.h"
#include "processor/presets/RegularFile.h"
#include "processor/presets/ResourceTable.h"
#include "processor/state/FiniteNumber.h"
#include "processor/state/SafeXml.h"
#include "processor/state/SlotTreeHelpers.h"
#include "processor/state/StateTreeIds.h"
#include "processor/state/XmlCharacters.h"

#include <atomic>
#include <unordered_set>

namespace tarno
{
namespace
{
    /** Set by the first PresetManager of the process, which installs the embedded presets. */
    std::atomic<int> embeddedPresetsInstalled { 0 };

    constexpr size_t installBufferBytes = 8192;
    constexpr size_t saveBufferBytes = 32768;

    /** The largest preset file that is read. Presets are about 1 KB; anything near this size
        is not one, and the bound keeps a huge file from exhausting memory. */
    constexpr size_t maximumPresetFileBytes = 1 << 20;

    //==============================================================================

    /** A fresh file beside the target for writing the new contents first. Its name ends in
        ".tmp", so a file left behind by a crash never shows up as a preset. */
    juce::File temporaryFileBeside (const juce::File& target, bool hidden)
    {
        constexpr int maximumAttempts = 100;
        const auto folder = target.getParentDirectory();
        juce::File candidate;

        for (int attempt = 0; attempt < maximumAttempts; ++attempt)
        {
            const auto prefix = hidden ? juce::String (".") : juce::String();
            const auto suffix = "_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + ".tmp";

            // The target's name is shortened where needed, so that a preset whose name uses up
            // the file-name limit still gets a temporary file beside it.
            const auto stemBytes = maximumFileNameBytes - (int) (prefix + suffix).getNumBytesAsUTF8();
            candidate = fileBelow (folder, prefix + leadingUtf8Bytes (target.getFileName(), stemBytes) + suffix);

            if (! candidate.exists())
                break;
        }

        return candidate;
    }

    enum class ReplaceOutcome
    {
        replaced,
        notOpened,
        writeFailed,
        notReplaced
    };

    /** Writes new contents to a temporary file beside the target and moves it over the target
        only when it was written completely; the temporary file is deleted in every case.
        writeContents (juce::OutputStream&) returns false when it could not write everything. */
    template <typename WriteContents>
    ReplaceOutcome replaceThroughTemporaryFile (const juce::File& target, bool hidden, size_t bufferBytes,
                                                WriteContents&& writeContents)
    {
        juce::TemporaryFile temporary (target, temporaryFileBeside (target, hidden));

        {
            juce::FileOutputStream out (temporary.getFile(), bufferBytes);

            if (! out.openedOk())
                return ReplaceOutcome::notOpened;

            const auto written = writeContents (out);
            out.flush();

            if (! written || out.getStatus().failed())
                return ReplaceOutcome::writeFailed;
        }

        if (temporary.overwriteTargetFileWithTemporary() && target.existsAsFile() && target.getSize() > 0)
            return ReplaceOutcome::replaced;

        return ReplaceOutcome::notReplaced;
    }

    /** Whether the target may be written: the file itself when it exists, else its folder. */
    bool canWriteTarget (const juce::File& target)
    {
        return target.existsAsFile() ? target.hasWriteAccess()
                                     : target.getParentDirectory().hasWriteAccess();
    }

    bool isInside (const juce::File& file, const juce::File& folder)
    {
        return file.getFullPathName().isNotEmpty() && file.isAChildOf (folder);
    }

    /** Whether a '/'-separated key has a part made only of dots ("..", ".", "..."), also once
        trailing spaces are dropped as Windows does. Dots inside a name ("Take 2..final") are
        fine. */
    bool hasDotsOnlyPart (const juce::String& key)
    {
        for (const auto& part : juce::StringArray::fromTokens (key, "/", {}))
        {
            const auto name = part.trimCharactersAtEnd (" ");

            if (name.isNotEmpty() && name.containsOnly ("."))
                return true;
        }

        return false;
    }

    /** The key of a path relative to the preset root: '/'-separated, without the extension. */
    juce::String keyOfRelativePath (const juce::String& relativePath)
    {
        return relativePath.upToLastOccurrenceOf (presetExtension, false, true).replaceCharacter ('\\', '/');
    }

    /** Whether findPresetFile() refuses a normalised key outright: empty, a leading separator,
        a part made only of dots, ':', or a character that a saved session could not hold. */
    bool isRefusedKey (const juce::String& name)
    {
        return name.isEmpty() || name.startsWithChar ('/') || hasDotsOnlyPart (name) || name.containsChar (':')
            || ! containsOnlyXmlCharacters (name);
    }

    /** Whether the key made of a listed path leads back to that path. File systems take names
        that a key reads otherwise: "Kick.qel.qel" (its key "Kick.qel" means "Kick"), a name
        with spaces at its ends (keys are trimmed), a backslash in a name where it is no
        separator (a key reads it as one), a colon. Such a file has no key of its own. */
    bool keyLeadsToItsPath (const juce::String& relativePath, const juce::String& key)
    {
        return ! relativePath.containsChar ('\\') && normalisePresetName (key) == key && ! isRefusedKey (key);
    }

    //==============================================================================
    /** Finds the last "PARAM" element (any letter case, at any depth) whose id is "Clipper",
        the limiter switch of older versions. An entry whose value is not a finite number
        counts as absent. */
    void findLegacyClipper (const juce::XmlElement& root, bool& found, bool& on)
    {
        forEachParamElement (root, [&] (const juce::XmlElement& param)
        {
            if (param.getStringAttribute (treeids::id) == "Clipper")
            {
                if (const auto value = readFiniteNumber (param.getStringAttribute (treeids::value)))
                {
                    found = true;
                    on = *value > 0.5f;
                }
            }
        });
    }
} // namespace

//==============================================================================
juce::String makeResourceName (const juce::String& fileName)
{
    juce::String name;

    for (auto c : fileName)
        name += juce::CharacterFunctions::isLetterOrDigit (c) ? c : juce::juce_wchar ('_');

    if (juce::CharacterFunctions::isDigit (name[0]))
        name = "_" + name;

    return name;
}

bool installResourcePreset (const juce::String& resourceFileName, const juce::File& target, bool overwrite)
{
    if (! overwrite && target.existsAsFile())
        return true;

    int size = 0;
    const auto* data = namedResourceLookup (makeResourceName (resourceFileName).toRawUTF8(), size);

    if (data == nullptr || size <= 0)
        return false;

    if (! PresetManager::ensurePresetParentFolder (target).wasOk())
        return false;

    const auto outcome = replaceThroughTemporaryFile (target, true, installBufferBytes, [&] (juce::OutputStream& out)
    {
        return out.write (data, static_cast<size_t> (size));
    });

    return outcome == ReplaceOutcome::replaced;
}

void installEmbeddedPresets (const juce::File& factoryFolder)
{
    installResourcePreset ("Default.qel", factoryFolder.getChildFile ("Default.qel"), true);

    for (const auto* name : { "Drum Parallel.qel", "Large Kick.qel", "Overhead Heaven.qel", "Pump That Room.qel",
                              "That Bass Juice.qel", "Vintage Bass Tone.qel", "Vintage Overheads.qel",
                              "Vintage Snare.qel", "Vintage Vox.qel", "Vox Push.qel" })
    {
        installResourcePreset (name, factoryFolder.getChildFile (name), false);
    }
}

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state, const juce::String& name)
    : apvts (state), productName (name)
{
    rootFolder = getUserApplicationDataFolder().getChildFile ("queLIX").getChildFile (productName).getChildFile ("Presets");
    factoryFolder = rootFolder.getChildFile ("Factory");
    userFolder = rootFolder.getChildFile ("User");

    factoryFolder.createDirectory();
    userFolder.createDirectory();

    auto expected = 0;

    if (embeddedPresetsInstalled.compare_exchange_strong (expected, 1))
        installEmbeddedPresets (factoryFolder);
}

PresetManager::~PresetManager() = default;

//==============================================================================
bool PresetManager::loadPreset (const juce::File& file)
{
    const auto tree = readPreset (file);

    if (! tree.isValid())
        return false;

    HeldParameterChanges changes;
    changes.setFromTree (tree, apvts);
    changes.send();
    return true;
}

juce::ValueTree PresetManager::readPreset (const juce::File& file) const
{
    // Parsed from the bytes rather than from the file, so that a document type in the file
    // cannot make the parser read other files for its entities, and text that is not
    // complete UTF-8 is refused before JUCE's parser sees it. Only a regular file of a sane
    // size is read: a FIFO or device would block or never end.
    juce::MemoryBlock bytes;

    if (! readRegularFile (file, maximumPresetFileBytes, bytes))
        return {};

    const auto xml = parseXmlBytes (bytes.getData(), bytes.getSize());

    if (xml == nullptr)
        return {};

    auto clipperFound = false;
    auto clipperOn = false;
    findLegacyClipper (*xml, clipperFound, clipperOn);

    // Whatever the root is called, only the values of our own parameters come across; the live
    // tree keeps its type, and junk in the file never reaches it.
    auto tree = readParameterTree (*xml, apvts);

    if (tree.getNumChildren() == 0 && ! clipperFound)
        return {};   // nothing in the file is a setting of ours

    migrateSidechainFilterValues (tree);   // only files without "scFilterVersion"; marks the tree

    if (clipperFound)
    {
        constexpr double safeIndex = 1.0, offIndex = 0.0;
        setParamChild (tree, ParamIds::safeLimiterMode, clipperOn ? safeIndex : offIndex);
    }

    return tree;
}

juce::StringArray PresetManager::getPresetNames() const
{
    return listPresets().names;
}

PresetListing PresetManager::listPresets (const PresetScanLimits& limits) const
{
    // The library's own folders first, so that nothing else in the root can crowd them out.
    const auto scan = scanPresetFolder (rootFolder, limits, { factoryFolder.getFileName(), userFolder.getFileName() });

    // A bare key names the user preset of that name before the file of that name in the root
    // (findPresetFile()), as stored sessions expect. A file in the root that a user preset
    // shadows in this way is left out, as its row would load the user preset. Whether a bare
    // key names the root's file is left to findPresetFile() itself, asked only about the root's
    // files that have a user preset of the same name in some letter case.
    const auto userPrefix = userFolder.getFileName() + "/";
    std::unordered_set<juce::String> userNames;   // upper case, as equalsIgnoreCase() compares

    for (const auto& relativePath : scan.relativePaths)
        if (relativePath.startsWith (userPrefix) && relativePath.lastIndexOfChar ('/') == userPrefix.length() - 1)
            userNames.insert (relativePath.substring (userPrefix.length()).toUpperCase());

    PresetListing listing;

    for (const auto& relativePath : scan.relativePaths)
    {
        const auto key = keyOfRelativePath (relativePath);

        if (! keyLeadsToItsPath (relativePath, key))
            continue;

        if (! relativePath.containsChar ('/') && userNames.count (relativePath.toUpperCase()) != 0
            && findPresetFile (key).file != fileBelow (rootFolder, relativePath))
            continue;

        listing.names.add (key);
    }

    listing.names.sort (true);
    listing.complete = scan.complete;
    listing.entryLimitReached = scan.entryLimitReached;
    listing.limits = limits;
    return listing;
}

juce::String PresetManager::keyForFile (const juce::File& file) const
{
    if (! isInside (file, rootFolder) || ! file.getFileName().endsWithIgnoreCase (presetExtension))
        return {};

    return keyOfRelativePath (file.getRelativePathFrom (rootFolder));
}

PresetFileMatch PresetManager::findPresetFile (const juce::String& key) const
{
    const auto name = normalisePresetName (key.replaceCharacter ('\\', '/'));

    // A key that a saved session could not hold names no file: the listing never gives one.
    if (isRefusedKey (name))
        return {};

    const auto inRoot = findPresetFileCandidates (rootFolder, name);
    PresetFileMatch match;

    if (name.containsChar ('/'))
    {
        match = choosePresetFile ({ inRoot });
    }
    else
    {
        // A bare name is first the user preset of exactly that name, then the entry of that
        // name in the root; only then does a spelling in another letter case count, in either.
        auto inUser = findPresetFileCandidates (userFolder, name);

        if (! isRegularFile (inUser.exact))
            inUser.exact = juce::File();

        match = choosePresetFile ({ inUser, inRoot });
    }

    return isInside (match.file, rootFolder) ? match : PresetFileMatch {};
}

juce::File PresetManager::resolvePresetFile (const juce::String& key) const
{
    return findPresetFile (key).file;
}

//==============================================================================
PresetSaveResult PresetManager::checkUserPresetName (const juce::String& name, PresetFileMatch& target) const
{
    target = {};
    auto key = normalisePresetName (name);

    if (! key.containsChar ('/'))
        key = "User/" + key;

    if (! key.startsWithIgnoreCase ("User/"))
        return PresetSaveResult::failure (PresetSaveResult::invalidName, "Preset must live under User/.");

    if (isRefusedKey (key))
        return PresetSaveResult::failure (PresetSaveResult::invalidName, "Preset path contains invalid characters.");

    // The prefix may be typed in any letter case; the file goes into the user folder as it is
    // spelled on disk, also where file names are case-sensitive. Below it, the preset of
    // exactly that name is written, else the one preset whose name differs only in letter
    // case; where several do, none of them is chosen and the name is written as typed.
    const auto match = choosePresetFile ({ findPresetFileCandidates (userFolder, key.fromFirstOccurrenceOf ("/", false, false)) });

    if (key.endsWithChar ('/') || ! isInside (match.file, userFolder))
        return PresetSaveResult::failure (PresetSaveResult::invalidName, "Resolved user preset path is invalid.");

    target = match;
    return PresetSaveResult::success();
}

PresetFileMatch PresetManager::findUserPresetTarget (const juce::String& name) const
{
    PresetFileMatch target;
    checkUserPresetName (name, target);
    return target;
}

PresetSaveResult PresetManager::saveUserPreset (const juce::String& name)
{
    PresetFileMatch target;

    if (const auto refusal = checkUserPresetName (name, target); ! refusal.wasOk())
        return refusal;

    return saveUserPresetFile (target.file);
}

PresetSaveResult PresetManager::saveUserPresetFile (const juce::File& target)
{
    if (! isInside (target, userFolder) || ! hasPresetExtension (target.getFileName()))
        return PresetSaveResult::failure (PresetSaveResult::invalidName, "Resolved user preset path is invalid.");

    const auto result = writePresetFileAtomically (target);

    if (! result.wasOk())
        return result;

    if (! target.existsAsFile())
        return PresetSaveResult::failure (PresetSaveResult::notCommitted, "Preset file missing after save.");

    return PresetSaveResult::success();
}

PresetSaveResult PresetManager::ensurePresetParentFolder (const juce::File& target)
{
    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory() && folder.createDirectory().failed())
        return PresetSaveResult::failure (PresetSaveResult::folderNotCreated, "Failed to create preset parent directory.");

    if (! canWriteTarget (target))
        return PresetSaveResult::failure (PresetSaveResult::noWriteAccess, "Write access denied for preset target.");

    return PresetSaveResult::success();
}

PresetSaveResult PresetManager::writePresetFileAtomically (const juce::File& target)
{
    const auto folderResult = ensurePresetParentFolder (target);

    if (! folderResult.wasOk())
        return folderResult;

    auto state = copyLiveParameterTree (apvts);
    state.setProperty (treeids::scFilterVersion, 1, nullptr);
    state.removeProperty (treeids::isStateA, nullptr);

    const auto xml = state.createXml();

    if (xml == nullptr)
        return PresetSaveResult::failure (PresetSaveResult::notSerialised, "Could not serialise preset state.");

    const auto outcome = replaceThroughTemporaryFile (target, false, saveBufferBytes, [&] (juce::OutputStream& out)
    {
        xml->writeTo (out, juce::XmlElement::TextFormat());
        return true;
    });

    switch (outcome)
    {
        case ReplaceOutcome::replaced:    return PresetSaveResult::success();
        case ReplaceOutcome::notOpened:   return PresetSaveResult::failure (PresetSaveResult::temporaryNotOpened, "Failed to open temporary preset file.");
        case ReplaceOutcome::writeFailed: return PresetSaveResult::failure (PresetSaveResult::writeFailed, "Failed while writing temporary preset file.");
        case ReplaceOutcome::notReplaced: break;
    }

    return PresetSaveResult::failure (PresetSaveResult::notCommitted, "Failed to replace preset target with temporary file.");
}

} // namespace tarno
