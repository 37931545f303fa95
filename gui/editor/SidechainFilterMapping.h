#pragma once

namespace tarno::gui
{
/** Conversions between the sidechain filter parameters' indices and the frequencies the
    sidechain controls work in. 0 Hz means OFF in both directions.

    "HPF_SC": index 0 is OFF, index i in 1..241 is (i + 9) Hz (10 .. 250 Hz).
    "LPF_SC": index i in 0..190 is (1000 + 100 i) Hz (1 .. 20 kHz), index 191 is OFF. */
float hpfIndexToHz (float rawIndex);
float lpfIndexToHz (float rawIndex);

/** 0 below 10 Hz, else round (hz) - 9, at most 241. */
int hpfHzToIndex (float hz);

/** 191 (OFF) for hz <= 0, else round ((hz - 1000) / 100) limited to 0..190. */
int lpfHzToIndex (float hz);

} // namespace tarno::gui
