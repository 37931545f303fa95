// The embedded resources: lookup by name, the images' sizes and formats, and the eleven preset
// files byte for byte in their structure and values, read alike when saved as UTF-16.

#include "PresetTestSupport.h"

#include "processor/presets/PresetManager.h"
#include "processor/presets/ResourceTable.h"
#include "support/Utf16Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Each lookup must match the whole name exactly and in its case: a near miss or a null name yields
// no data and a size of 0.
TEST (ResourceTable, LookupByName)
{
    // Starting at -1 shows that the lookup itself wrote the size, since a miss must leave it at 0.
    int size = -1;
    const auto* data = tarno::namedResourceLookup ("Default_qel", size);
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (size, 760);
    // 38 bytes is exactly the length of the XML declaration, so only the start of the resource is
    // compared.
    EXPECT_TRUE (juce::String (juce::CharPointer_UTF8 (data), 38) == "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

    // Each name differs from the real one in a single way: a dot for the underscore, nothing at
    // all, the letter case, or a trailing underscore.
    for (const auto* missing : { "Default.qel", "", "default_qel", "Default_qel_" })
    {
        size = -1;
        EXPECT_EQ (tarno::namedResourceLookup (missing, size), nullptr) << missing;
        EXPECT_EQ (size, 0) << missing;
    }

    size = -1;
    EXPECT_EQ (tarno::namedResourceLookup (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);

    // The fonts are checked only for being present and over 10000 bytes, not for their contents.
    for (const auto* font : { "MontserratLight_ttf", "MontserratMedium_ttf", "MontserratBold_ttf", "JostBlack_ttf" })
        EXPECT_GT (tarno::test::resourceBytes (font).getSize(), 10000u) << font;
}

TEST (ResourceTable, ImagesHaveTheirSizesAndFormats)
{
    // The width and height are in pixels; alpha says whether the decoded image must carry an alpha
    // channel.
    struct ImageCase { const char* name; int width, height; bool alpha; };
    const ImageCase cases[] = {
        { "TARNO_BG_png", 1792, 768, false },
        { "Tarno_BG_MOD_png", 1792, 768, false },
        { "TARNO_KNOB_RED_png", 256, 256, true },
        { "TARNO_KNOB_ORANGE_png", 128, 128, true },
        { "TARNO_KNOB_BLACK_png", 128, 128, true },
        { "TARNO_SLIDER_png", 80, 48, true },
    };

    for (const auto& c : cases)
    {
        const auto bytes = tarno::test::resourceBytes (c.name);
        const auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());

        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
        EXPECT_EQ (image.hasAlphaChannel(), c.alpha) << c.name;

        // For images with alpha, both the top-left and bottom-right pixels must be fully
        // transparent.
        if (c.alpha)  // transparent surround
        {
            for (const auto& corner : { juce::Point<int> (0, 0), juce::Point<int> (c.width - 1, c.height - 1) })
                EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << c.name;
        }
    }
}

//==============================================================================
// The values of the eleven preset files, as stored. Every preset also has Bypass, DualMono and
// HPF_SC at "0.0" and Mix, SafeLimiterMode, TRAFO1 and TRAFO2 at "1.0".
struct PresetCase
{
    const char* file;
    std::vector<const char*> extraRootAttributes;   // after scFilterVersion="1", name=value
    // The values are kept as the exact text in the files, so they are compared as strings and
    // every digit counts.
    const char* inGain; const char* outGain; const char* attack; const char* release; const char* ratio;
    const char* releaseShape; const char* lpfSc; const char* mod; const char* depth; const char* detail; const char* drive;
};

const std::vector<PresetCase>& presetCases()
{
    // The table is static, so it is built once and shared by all three preset tests.
    static const std::vector<PresetCase> cases {
        { "Default.qel", { "uiAdvPanelOpen=0" }, "0.0", "0.0", "5.0", "10.0", "4.0", "0.5", "191.0", "0.0", "0.0", "0.0", "0.0" },
        { "Drum Parallel.qel", { "uiAdvPanelOpen=0" }, "12.83999919891357", "-8.960000038146973", "7.829999923706055", "20.0", "51.0", "0.5", "191.0", "0.0", "2.189999341964722", "1.480000019073486", "0.199999988079071" },
        { "Large Kick.qel", { "uiAdvPanelOpen=0" }, "7.519999504089355", "-3.210000514984131", "6.789999961853027", "35.79999923706055", "4.0", "0.5", "191.0", "1.0", "4.139999389648438", "0.0", "0.3700000047683716" },
        { "Overhead Heaven.qel", {}, "11.0", "-5.750000476837158", "1.839999914169312", "40.16999816894531", "3.0", "0.5", "191.0", "0.0", "1.769999384880066", "0.0", "0.3100000023841858" },
        { "Pump That Room.qel", {}, "5.859999656677246", "-4.350000381469727", "2.980000019073486", "20.0", "51.0", "0.5", "191.0", "0.0", "12.98999881744385", "0.0", "0.6100000143051147" },
        { "That Bass Juice.qel", { "isStateA=1" }, "14.95999908447266", "-3.40000057220459", "5.0", "20.0", "4.0", "0.5", "191.0", "0.0", "4.569999217987061", "0.0", "0.2999999821186066" },
        { "Vintage Bass Tone.qel", { "isStateA=1", "uiAdvPanelOpen=0" }, "7.619999408721924", "-3.40000057220459", "2.069999933242798", "76.84999847412109", "4.0", "0.5", "191.0", "1.0", "13.53999900817871", "0.0", "0.4099999964237213" },
        { "Vintage Overheads.qel", {}, "5.959999561309814", "-5.590000629425049", "0.01999999955296516", "20.0", "4.0", "0.5", "191.0", "1.0", "7.969999313354492", "0.7899999618530273", "0.1899999976158142" },
        { "Vintage Snare.qel", { "uiAdvPanelOpen=0" }, "4.899999618530273", "-4.610000610351562", "2.009999990463257", "38.79000091552734", "4.0", "0.5", "191.0", "1.0", "5.029999256134033", "0.0", "0.699999988079071" },
        { "Vintage Vox.qel", { "uiAdvPanelOpen=0" }, "10.27999973297119", "-2.600000619888306", "5.0", "42.47999954223633", "4.0", "0.2999999821186066", "1.0", "1.0", "-1.570000529289246", "2.379999876022339", "0.05999999865889549" },
        { "Vox Push.qel", { "uiAdvPanelOpen=0" }, "10.27999973297119", "-2.600000619888306", "5.0", "42.47999954223633", "4.0", "0.5", "191.0", "0.0", "-1.570000529289246", "2.379999876022339", "0.05999999865889549" },
    };
    return cases;
}

/** Parameter IDs in byte order, the order of the files' "PARAM" elements, with the value each
    preset case stores. */
std::vector<std::pair<juce::String, juce::String>> expectedParams (const PresetCase& c)
{
    // Byte order puts uppercase before lowercase: "MOD" comes before "Mix" because 'O' (0x4F)
    // sorts below 'i' (0x69).
    return { { "Attack", c.attack }, { "Bypass", "0.0" }, { "Depth", c.depth }, { "Detail", c.detail },
             { "Drive", c.drive }, { "DualMono", "0.0" }, { "HPF_SC", "0.0" }, { "InGain", c.inGain },
             { "LPF_SC", c.lpfSc }, { "MOD", c.mod }, { "Mix", "1.0" }, { "OutGain", c.outGain },
             { "RatioFloat", c.ratio }, { "Release", c.release }, { "ReleaseShape", c.releaseShape },
             { "SafeLimiterMode", "1.0" }, { "TRAFO1", "1.0" }, { "TRAFO2", "1.0" } };
}

TEST (PresetResources, FilesHoldTheirExactTextAndValues)
{
    for (const auto& c : presetCases())
    {
        SCOPED_TRACE (c.file);
        // The resource is found through the name that makeResourceName gives for the file name,
        // not through the file name itself.
        const auto bytes = tarno::test::resourceBytes (tarno::makeResourceName (c.file));
        ASSERT_GT (bytes.getSize(), 0u);
        const auto text = bytes.toString();

        // 22 lines: declaration, empty line, root, 18 parameters, closing tag; LF alone in the
        // default preset, CR LF in the factory presets
        const auto isDefault = juce::String (c.file) == "Default.qel";
        // With empty tokens kept, 22 lines that each end in a line break split into 23 pieces, the
        // last one empty.
        EXPECT_EQ (juce::StringArray::fromTokens (text, "\n", {}).size(), 23);
        // Once every CR LF is replaced by '#', the default preset has no '#' and stays one piece,
        // while a factory preset splits into 23; with the check above, every LF in a factory
        // preset belongs to a CR LF.
        EXPECT_EQ (juce::StringArray::fromTokens (text.replace ("\r\n", "#"), "#", {}).size(), isDefault ? 1 : 23);
        EXPECT_EQ (text.contains ("\r"), ! isDefault);
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

        const auto xml = juce::XmlDocument::parse (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "PARAMETERS_V2");

        // The root attributes are compared by index, so scFilterVersion must come first and the
        // extra attributes must follow in the listed order.
        juce::StringArray rootAttributes { "scFilterVersion=1" };
        for (const auto* attribute : c.extraRootAttributes)
            rootAttributes.add (attribute);

        ASSERT_EQ (xml->getNumAttributes(), rootAttributes.size());
        for (int i = 0; i < xml->getNumAttributes(); ++i)
            EXPECT_EQ (xml->getAttributeName (i) + "=" + xml->getAttributeValue (i), rootAttributes[i]);

        const auto params = expectedParams (c);
        // Every preset must hold exactly the 18 PARAM children, in the same order as
        // expectedParams.
        ASSERT_EQ (xml->getNumChildElements(), (int) params.size());

        for (int i = 0; i < (int) params.size(); ++i)
        {
            const auto* child = xml->getChildElement (i);
            EXPECT_EQ (child->getTagName(), "PARAM");
            // Each PARAM carries only its id and value.
            ASSERT_EQ (child->getNumAttributes(), 2);
            EXPECT_EQ (child->getStringAttribute ("id"), params[(size_t) i].first);
            EXPECT_EQ (child->getStringAttribute ("value"), params[(size_t) i].second) << params[(size_t) i].first;
        }
    }
}

TEST (PresetResources, LoadingEachPresetSetsItsValues)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();

    for (const auto& c : presetCases())
    {
        SCOPED_TRACE (c.file);
        // Each preset is installed into a "resources" folder below the user folder and then loaded
        // from there.
        const auto file = manager.getUserFolder().getChildFile ("resources").getChildFile (c.file);
        ASSERT_TRUE (tarno::installResourcePreset (c.file, file, true));
        manager.loadPreset (file);

        // Here the stored text is compared as a float, with a tolerance of 1e-4:
        // "12.83999919891357" must read back as about 12.84.
        for (const auto& [id, value] : expectedParams (c))
            EXPECT_NEAR (tarno::test::getPlain (processor, id.toRawUTF8()), value.getFloatValue(), 1.0e-4f) << id;

        // Two presets store isStateA on their root, but loading must not copy it onto the live
        // state.
        EXPECT_FALSE (processor.apvts.state.hasProperty ("isStateA"));
    }

    // the last one loaded: the sidechain low-pass at 1.1 kHz is not migrated
    EXPECT_EQ (tarno::test::getPlain (processor, "LPF_SC"), 191.0f);
    // Vox Push, loaded last, keeps LPF_SC at 191; Vintage Vox alone stores 1.0 there and 0.3 as
    // its ReleaseShape, so reloading it shows that both values arrive unchanged.
    manager.loadPreset (manager.getUserFolder().getChildFile ("resources/Vintage Vox.qel"));
    EXPECT_EQ (tarno::test::getPlain (processor, "LPF_SC"), 1.0f);
    EXPECT_EQ (tarno::test::getPlain (processor, "SafeLimiterMode"), 1.0f);
    // The stored "0.2999999821186066" is the float nearest to 0.3, so a tolerance of 1e-6 is
    // enough.
    EXPECT_NEAR (tarno::test::getPlain (processor, "ReleaseShape"), 0.3f, 1.0e-6f);
}

TEST (PresetResources, EachPresetSavedAsUtf16ReadsAsItsUtf8)
{
    // As Windows Notepad saves a preset as "Unicode", in either byte order, with its mark.
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto folder = manager.getUserFolder().getChildFile ("utf-16");
    folder.createDirectory();

    // Setting every parameter to 0.37 first means no value from an earlier load can carry over;
    // the normalised values are then collected in getParameters() order.
    const auto valuesAfterLoading = [&] (const juce::File& file)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (0.37f);   // for the file to replace

        // A load that fails would leave the values at 0.37 and also fail this check.
        EXPECT_TRUE (manager.loadPreset (file));
        std::vector<float> values;

        for (const auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());

        return values;
    };

    for (const auto& c : presetCases())
    {
        const auto utf8 = tarno::test::resourceBytes (tarno::makeResourceName (c.file));
        const auto utf8File = folder.getChildFile (c.file);
        // The UTF-8 bytes are written unchanged, so the baseline passes through the same
        // loadPreset path as the UTF-16 copies.
        ASSERT_TRUE (utf8File.replaceWithData (utf8.getData(), utf8.getSize()));
        const auto expected = valuesAfterLoading (utf8File);

        // Both the little-endian and big-endian encodings must give the same values as the UTF-8
        // file.
        for (const auto bigEndian : { false, true })
        {
            SCOPED_TRACE (juce::String (c.file) + (bigEndian ? ", UTF-16 BE" : ", UTF-16 LE"));
            const auto text = tarno::test::utf16FileFromUtf8 ({ static_cast<const char*> (utf8.getData()), utf8.getSize() }, bigEndian);
            // The two file names are reused and overwritten for each preset.
            const auto file = folder.getChildFile (bigEndian ? "be.qel" : "le.qel");
            ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
            // The whole vector is compared with exact equality, so every parameter must match the
            // UTF-8 load bit for bit.
            EXPECT_EQ (valuesAfterLoading (file), expected);
        }
    }
}

} // namespace
