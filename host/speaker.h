// The speaker of the real-time hosts: a square wave through SDL audio. Where no audio
// device can be had the speaker is simply silent; nothing is reported.
#pragma once

// Opens the audio device once; returns false (and stays silent) when there is none.
bool speaker_open();
// Starts a square wave of 1193182 / divisor Hz; 0 silences.
void speaker_tone(int divisor);
void speaker_close();
