// How hard each clan of the scenario is to play, as measured and shipped beside it
// (difficulty.txt: a daimyo's country number and easy, normal, hard or very-hard, a line
// each), told in the message history and its log while the player chooses a clan: the
// choosing screen has no room for it.
#pragma once

// Every clan of the file whose daimyo still sits in the country named, under a heading.
// Nothing when the folder has no such file or it is unreadable.
void note_clan_difficulties();

// The one clan whose home is country c (0-29), when the file names it.
void note_clan_difficulty(int c);
