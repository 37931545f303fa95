#pragma once

#include "processor/presets/PresetFileLookup.h"
#include "processor/presets/PresetFolderScan.h"
#include "processor/presets/PresetSaveResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarno
{
/** The presets found in the preset folder, and whether the scan's limits left some out. */
struct PresetListing
{
    /** The keys, as PresetManager::getPresetNames() gives them. */
    juce::StringArray names;

    /** False when a limit stopped the scan before it had read every folder. */
    bool complete = true;

    /** True when the entry cap was reached; false when only the depth limit left presets out. */
    bool entryLimitReached = false;

    /** The limits the scan kept to. */
    PresetScanLimits limits;
};

//==============================================================================
/** Keeps the plug-in's presets as ".qel" files in the per-user preset folder.

    The preset root is <application data>/queLIX/<product>/Presets with the sub-folders
    "Factory" and "User". A preset key is a file's path relative to the root, '/'-separated and
    without the ".qel" extension ("Factory/Default", "User/Drums/Kick"); a bare name means a
    user preset when one of that name exists.

    The first manager created in a process writes the embedded presets into the factory folder:
    "Default.qel" is always rewritten, the others only where they are missing, so a factory
    preset the user edited survives and a deleted one comes back with the next process.

    No key, typed name or file content makes the manager touch a file outside the preset root,
    and saving only ever writes below the user folder.

    Message thread only. File operations never throw: installing and loading fail silently,
    saving returns a PresetSaveResult.
*/
class PresetManager
{
public:
    /** Works out and creates the preset folders and, once per process, installs the embedded
        presets. Failures leave folders or presets absent and are otherwise ignored. */
    PresetManager (juce::AudioProcessorValueTreeState& state, const juce::String& productName);
    ~PresetManager();

    //==============================================================================
    /** Loads a preset file into the live parameters. Only a regular file of at most 1 MiB is
        read (a link counts when it leads to one): FIFOs and devices are never opened in a way
        that could block (readRegularFile()).

        Only the values of the plug-in's own parameters are taken from the file, whatever its
        root element is called: entries naming no parameter, values that are not finite
        numbers, other elements and the root's attributes stay behind. A parameter the file does
        not list, or lists with a refused value, keeps its value. Older files are migrated on the
        way: a file without "scFilterVersion" has its sidechain filter values moved to the index
        scale, and a "Clipper" entry sets the safe limiter mode ("Safe" when above 0.5, else
        "Off"), winning over a "SafeLimiterMode" entry. The live tree keeps its own type and
        properties.

        Each parameter the file lists takes exactly the value listed, and its listeners and the
        host are told before this returns (HeldParameterChanges).

        @returns false, with the parameters as they were, when the file is missing, cannot be
                 read, is not XML or holds no setting of ours. */
    bool loadPreset (const juce::File& file);

    /** What loadPreset() would set, without setting it: a tree of the live tree's type holding
        the values of our own parameters that the file lists, migrated as loadPreset() says (the
        legacy "Clipper" entry becomes the limiter mode's), for HeldParameterChanges::setFromTree().
        An invalid tree when loadPreset() would return false. */
    juce::ValueTree readPreset (const juce::File& file) const;

    /** The keys of all ".qel" files at any depth under the preset root, sorted ignoring case.
        Files directly in the root give bare names; one whose bare name findPresetFile() takes
        for a user preset (a user preset of exactly that name shadows it) is left out, so every
        key listed names the file it was listed for. So is a file whose name a key cannot hold
        (fileNameOf()): bytes that are not UTF-8, or characters that XML cannot carry; and one
        whose key would lead elsewhere: the extension written twice ("Kick.qel.qel" would be
        "Kick"), spaces at either end of the key, a backslash within a name, a colon.

        Only regular files count (a link counts when it leads to one); FIFOs, devices and
        dangling links are left out and never opened. Links to folders are followed, each
        folder is read once, and depth and size of the scan are bounded (scanPresetFolder()),
        so a link to a huge tree or a loop costs milliseconds, not the whole file system.
        "Factory" and "User" are read before anything else in the root, so what the limits
        leave out is never a factory or user preset unless those alone exceed them. */
    juce::StringArray getPresetNames() const;

    /** The same keys, with whether the scan read the whole folder. The limits may be lowered
        from their defaults (a test shows the scan's order that way). */
    PresetListing listPresets (const PresetScanLimits& limits = {}) const;

    /** The file of a preset key, which need not exist; an empty juce::File when the key is
        refused (empty, a leading separator, ':', a part made only of dots such as ".." after
        normalising, or a character that XML cannot carry, which no listed key holds; dots
        inside a name are fine). '\' counts as a separator.

        The file spelled exactly like the key comes first; for a bare name, the user preset of
        that name when it is a regular file, then the entry of that name in the root. Otherwise
        a preset whose path differs from the key only in letter case is taken when it is the
        only one (for a bare name: the only one in the user folder and the root together), so
        "User/kick" gives an existing User/Kick.qel. Where several differ only in letter case,
        none of them is chosen: ambiguous is set and file is the key's own spelling, which then
        does not exist (choosePresetFile()). */
    PresetFileMatch findPresetFile (const juce::String& key) const;

    /** findPresetFile (key).file. */
    juce::File resolvePresetFile (const juce::String& key) const;

    /** The key of a file below the preset root: its path relative to the root, '/'-separated,
        without the ".qel" extension (any case); the empty string for a file outside the root or
        without the extension. The file need not exist. keyForFile (resolvePresetFile ("User/kick"))
        gives "User/Kick" when that is the preset on disk. */
    juce::String keyForFile (const juce::File& file) const;

    //==============================================================================
    /** The file that saveUserPreset (name) writes, without writing it: the preset of exactly
        that name below the user folder, else the one whose name differs only in letter case,
        else the new file. ambiguous is set where several differ only in letter case (file is
        then none of them). An empty file for a name that saveUserPreset() refuses.

        Unlike findPresetFile ("User/" + name), which also takes a folder beside "User" spelt
        like it in another letter case, this only ever looks inside the user folder. */
    PresetFileMatch findUserPresetTarget (const juce::String& name) const;

    /** Writes the live parameters as a user preset, replacing a file of the same name.
        Where no preset has exactly that name, the one preset whose name differs only in letter
        case is the one written (as findPresetFile() finds it), so saving "kick" beside "Kick"
        replaces "Kick" and keeps its spelling; where several differ only in letter case, none
        of them is touched and the name is written as given. Folders are matched the same way.

        @param name  a name cleaned by sanitisePresetName() (saved as User/<name>.qel) or a key
                     below "User/" (any letter case), e.g. "User/Drums/Kick"; missing
                     sub-folders are created. A part made only of dots, or a character that
                     XML cannot carry, is refused (code 1).
        @returns code 0, or the failure (code 1 for a name or path outside the user folder). */
    PresetSaveResult saveUserPreset (const juce::String& name);

    /** Writes the live parameters into a file that findUserPresetTarget() gave, as it is: the
        name is not looked up again, so the file written is the one a question about it named,
        whatever preset has appeared beside it since.
        @returns code 0, or the failure (code 1 for a file that is not a ".qel" file below the
                 user folder). */
    PresetSaveResult saveUserPresetFile (const juce::File& target);

    /** Creates the target's folder where missing and checks that the target (or, when it does
        not exist yet, its folder) is writable. Codes 0, 2 and 3. */
    static PresetSaveResult ensurePresetParentFolder (const juce::File& target);

    /** Writes the live parameters to a temporary file beside the target and then moves it over
        the target, so the target is either replaced whole or left untouched.
        The parameter state's lock is held only while the tree is copied. Codes 0 and 2 to 7. */
    PresetSaveResult writePresetFileAtomically (const juce::File& target);

    //==============================================================================
    const juce::File& getRootFolder() const noexcept    { return rootFolder; }
    const juce::File& getFactoryFolder() const noexcept { return factoryFolder; }
    const juce::File& getUserFolder() const noexcept    { return userFolder; }

private:
    /** saveUserPreset()'s checks of a name and the file it writes: code 0 with the target, or
        the refusal (code 1) with an empty target. */
    PresetSaveResult checkUserPresetName (const juce::String& name, PresetFileMatch& target) const;

    juce::AudioProcessorValueTreeState& apvts;
    juce::String productName;
    juce::File rootFolder, factoryFolder, userFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

//==============================================================================
/** The resource name of an embedded file: every character that is not a letter or digit
    becomes '_', and a leading digit gets a '_' in front ("Drum Parallel.qel" gives
    "Drum_Parallel_qel"). */
juce::String makeResourceName (const juce::String& fileName);

/** Copies an embedded preset to a file through a hidden temporary file beside it.

    @param resourceFileName  the embedded file's name, e.g. "Default.qel"
    @param target            where to write it
    @param overwrite         when false, an existing target is left alone (and counts as success)
    @returns true when the target now holds the resource (or was kept); false when the resource
             is unknown, the folder cannot be made or written, or the copy failed. */
bool installResourcePreset (const juce::String& resourceFileName, const juce::File& target, bool overwrite);

/** Writes the embedded default and factory presets into a factory folder: "Default.qel" always,
    the ten factory presets only where missing. This is what the first PresetManager of each
    process does. Failures are ignored. */
void installEmbeddedPresets (const juce::File& factoryFolder);

} // namespace tarno
