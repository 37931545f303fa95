// The seed corpus of the state fuzz target: states as the plug-in writes them, old forms and
// damaged ones.

#include "FuzzSeeds.h"
#include "processor/TarnoAudioProcessor.h"
#include "support/SlotBlobs.h"

using tarno::test::toBinary;
using tarno::test::writeSeed;

int writeFuzzSeeds (const juce::File& folder)
{
    folder.createDirectory();
    // One processor serves every seed, so each later seed carries the changes made before it.
    TarnoAudioProcessor processor;

    juce::MemoryBlock fresh;
    processor.getStateInformation (fresh);
    writeSeed (folder, "fresh-state", fresh);

    // Attack is changed on slot A and a preset key is set for index 0, then Drive and Bypass on
    // slot B, so the saved state differs from the fresh one in both slots.
    processor.apvts.getParameter ("Attack")->setValueNotifyingHost (0.2f);
    processor.setPresetKey (0, "User/Seed");
    processor.switchToSlotB();
    processor.apvts.getParameter ("Drive")->setValueNotifyingHost (0.8f);
    processor.apvts.getParameter ("Bypass")->setValueNotifyingHost (1.0f);
    juce::MemoryBlock twoSlots;
    processor.getStateInformation (twoSlots);
    writeSeed (folder, "two-slots-dirty", twoSlots);

    auto xml = juce::AudioProcessor::getXmlFromBinary (twoSlots.getData(), (int) twoSlots.getSize());
    // The XML keeps the edits of the previous seed when it builds the next one.
    xml->removeAttribute ("scFilterVersion");
    xml->removeAttribute ("dirtyMaskA");
    xml->setAttribute ("dirtyA", "1");
    writeSeed (folder, "old-state-without-masks", toBinary (*xml));

    // The text of STATE_A and BASELINE_B is replaced with malformed strings, on XML that already
    // lacks the two removed attributes.
    xml->getChildByName ("STATE_A")->deleteAllTextElements();
    xml->getChildByName ("STATE_A")->addTextElement ("-12.AAAA");
    xml->getChildByName ("BASELINE_B")->deleteAllTextElements();
    xml->getChildByName ("BASELINE_B")->addTextElement ("999999999.AB");
    writeSeed (folder, "hostile-sizes", toBinary (*xml));

    // This writes only the parameter tree's XML, with none of the slot attributes or children the
    // processor adds.
    auto legacy = processor.apvts.copyState().createXml();
    writeSeed (folder, "legacy-parameter-tree", toBinary (*legacy));

    juce::MemoryBlock truncated (twoSlots);
    // Keeping only the first half leaves the binary state cut off partway through.
    truncated.setSize (twoSlots.getSize() / 2);
    writeSeed (folder, "truncated", truncated);

    // This is plain XML text without the binary wrapping, and 26 is the literal's length without
    // its terminator.
    writeSeed (folder, "plain-xml-text", juce::MemoryBlock ("<TarnoState isStateA=\"0\"/>", 26));
    return 0;
}

