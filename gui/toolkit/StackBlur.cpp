#include "gui/toolkit/StackBlur.h"

#include <array>

namespace tarno::gui
{
namespace
{
    struct DivisionTables
    {
        std::array<juce::uint32, stackBlurMaxRadius + 1> multiplier {};
        std::array<int, stackBlurMaxRadius + 1> shift {};
    };

    // For each radius the divisor is (radius + 1)². The shift is the largest one whose power of
    // two stays within 512 divisors, so the multiplier (rounded up) lies in 257..512 and a
    // weighted sum of 8-bit values times it still fits 32 bits.
    constexpr DivisionTables makeDivisionTables()
    {
        DivisionTables tables;

        for (int radius = 0; radius <= stackBlurMaxRadius; ++radius)
        {
            const auto divisor = static_cast<juce::uint64> ((radius + 1) * (radius + 1));
            int shift = 0;

            while ((juce::uint64 { 1 } << (shift + 1)) <= 512 * divisor)
                ++shift;

            tables.shift[(size_t) radius] = shift;
            tables.multiplier[(size_t) radius] = static_cast<juce::uint32> (((juce::uint64 { 1 } << shift) + divisor - 1) / divisor);
        }

        return tables;
    }

    constexpr auto divisionTables = makeDivisionTables();

    constexpr int maxStackPixels = 2 * stackBlurMaxRadius + 1;

    /** Blurs one line of `count` pixels, `step` bytes apart, in place. */
    template <int numChannels>
    void blurLine (juce::uint8* first, int count, int step, int radius,
                   std::array<juce::uint8, maxStackPixels * 4>& stack)
    {
        const auto stackSize = 2 * radius + 1;
        const auto multiplier = static_cast<juce::uint64> (divisionTables.multiplier[(size_t) radius]);
        const auto shift = divisionTables.shift[(size_t) radius];
        const auto last = count - 1;

        constexpr auto channels = static_cast<size_t> (numChannels);
        juce::uint32 sum[channels] {}, sumIn[channels] {}, sumOut[channels] {};

        // the window around the first pixel, with the edge pixel repeated to its left
        for (int i = -radius; i <= radius; ++i)
        {
            const auto* pixel = first + juce::jlimit (0, last, i) * step;
            auto* slot = stack.data() + (i + radius) * numChannels;
            const auto weight = static_cast<juce::uint32> (radius + 1 - std::abs (i));

            for (int c = 0; c < numChannels; ++c)
            {
                slot[c] = pixel[c];
                sum[c] += pixel[c] * weight;
                (i <= 0 ? sumOut[c] : sumIn[c]) += pixel[c];
            }
        }

        int oldest = 0;  // stack slot of the pixel radius places left of the current one

        for (int x = 0; x < count; ++x)
        {
            auto* out = first + x * step;

            for (int c = 0; c < numChannels; ++c)
                out[c] = static_cast<juce::uint8> ((sum[c] * multiplier) >> shift);

            if (x == last)
                break;

            // slide: the left half loses a step of weight, the right half and the pixel that
            // enters gain one; the entering pixel takes the slot of the one that leaves
            const auto* incoming = first + juce::jmin (x + radius + 1, last) * step;
            auto* leaving = stack.data() + oldest * numChannels;

            for (int c = 0; c < numChannels; ++c)
            {
                sum[c] -= sumOut[c];
                sumOut[c] -= leaving[c];
                leaving[c] = incoming[c];
                sumIn[c] += incoming[c];
                sum[c] += sumIn[c];
            }

            oldest = (oldest + 1) % stackSize;
            const auto* centre = stack.data() + ((oldest + radius) % stackSize) * numChannels;

            for (int c = 0; c < numChannels; ++c)
            {
                sumOut[c] += centre[c];
                sumIn[c] -= centre[c];
            }
        }
    }

    template <int numChannels>
    void stackBlur (juce::Image& image, int radius)
    {
        if (! image.isValid() || radius < 1)
            return;

        radius = juce::jmin (radius, stackBlurMaxRadius);

        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        std::array<juce::uint8, maxStackPixels * 4> stack;

        for (int y = 0; y < data.height; ++y)
            blurLine<numChannels> (data.getLinePointer (y), data.width, data.pixelStride, radius, stack);

        for (int x = 0; x < data.width; ++x)
            blurLine<numChannels> (data.getPixelPointer (x, 0), data.height, data.lineStride, radius, stack);
    }
} // namespace

void stackBlurSingleChannel (juce::Image& image, int radius) { stackBlur<1> (image, radius); }
void stackBlurRGB (juce::Image& image, int radius)           { stackBlur<3> (image, radius); }
void stackBlurARGB (juce::Image& image, int radius)          { stackBlur<4> (image, radius); }

void stackBlurByFormat (juce::Image& image, int radius)
{
    switch (image.getFormat())
    {
        case juce::Image::SingleChannel: stackBlurSingleChannel (image, radius); break;
        case juce::Image::RGB:           stackBlurRGB (image, radius); break;
        case juce::Image::ARGB:          stackBlurARGB (image, radius); break;
        case juce::Image::UnknownFormat:
        default:                         break;
    }
}

juce::uint32 stackBlurMultiplier (int radius)
{
    return divisionTables.multiplier[(size_t) juce::jlimit (0, stackBlurMaxRadius, radius)];
}

int stackBlurShift (int radius)
{
    return divisionTables.shift[(size_t) juce::jlimit (0, stackBlurMaxRadius, radius)];
}

} // namespace tarno::gui
