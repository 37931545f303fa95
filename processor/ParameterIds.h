#pragma once

#include <array>

namespace tarno
{
/** String IDs of the plug-in's 18 parameters, as the host, the preset files and the editor see them. */
namespace ParamIds
{
    constexpr const char* inGain          = "InGain";
    constexpr const char* outGain         = "OutGain";
    constexpr const char* attack          = "Attack";
    constexpr const char* release         = "Release";
    constexpr const char* ratio           = "RatioFloat";
    constexpr const char* drive           = "Drive";
    constexpr const char* releaseShape    = "ReleaseShape";
    constexpr const char* mix             = "Mix";
    constexpr const char* vintage         = "MOD";
    constexpr const char* bypass          = "Bypass";
    constexpr const char* dualMono        = "DualMono";
    constexpr const char* hpfSc           = "HPF_SC";
    constexpr const char* lpfSc           = "LPF_SC";
    constexpr const char* inTrafo         = "TRAFO1";
    constexpr const char* outTrafo        = "TRAFO2";
    constexpr const char* detail          = "Detail";
    constexpr const char* depth           = "Depth";
    constexpr const char* safeLimiterMode = "SafeLimiterMode";
} // namespace ParamIds

/** Positions of the parameters in the processor's table of raw value pointers. */
enum RawParam
{
    rawInGain = 0,
    rawOutGain,
    rawAttack,
    rawRelease,
    rawRatio,
    rawDrive,
    rawReleaseShape,
    rawMix,
    rawVintage,
    rawBypass,
    rawDualMono,
    rawHpfSc,
    rawLpfSc,
    rawInTrafo,
    rawOutTrafo,
    rawDetail,
    rawDepth,
    rawSafeLimiterMode,
    numRawParams
};

/** Parameter IDs in the order of the RawParam positions. */
inline constexpr std::array<const char*, numRawParams> rawParameterIds {
    ParamIds::inGain, ParamIds::outGain, ParamIds::attack, ParamIds::release, ParamIds::ratio,
    ParamIds::drive, ParamIds::releaseShape, ParamIds::mix, ParamIds::vintage, ParamIds::bypass,
    ParamIds::dualMono, ParamIds::hpfSc, ParamIds::lpfSc, ParamIds::inTrafo, ParamIds::outTrafo,
    ParamIds::detail, ParamIds::depth, ParamIds::safeLimiterMode
};

/** Number of parameters whose changes make an A/B slot dirty (all but "Bypass"). */
constexpr int numTrackedParameters = 17;

/** The tracked parameters; the position of an ID is its bit in a slot's dirty mask and its
    entry in a baseline blob, so this order must never change. */
inline constexpr std::array<const char*, numTrackedParameters> trackedParameterIds {
    ParamIds::inGain, ParamIds::outGain, ParamIds::attack, ParamIds::release, ParamIds::ratio,
    ParamIds::drive, ParamIds::detail, ParamIds::depth, ParamIds::releaseShape, ParamIds::mix,
    ParamIds::dualMono, ParamIds::vintage, ParamIds::safeLimiterMode, ParamIds::hpfSc,
    ParamIds::lpfSc, ParamIds::inTrafo, ParamIds::outTrafo
};

/** Highest index of the sidechain high-pass ("HPF_SC"): index i >= 1 is (i + 9) Hz, 0 is off. */
constexpr int hpfScMaxIndex = 241;
/** Index of the switched-off sidechain low-pass ("LPF_SC"): index i < 191 is (1000 + 100 i) Hz. */
constexpr int lpfScOffIndex = 191;

} // namespace tarno
