// Moving the editor's tables between memory and the initial-values file.
#pragma once

// Reads both tables from path and finds the end of the BUSHO list. 1 on success; 0 when the
// file cannot be opened or is short, after printing "ファイルを読めません" with the path.
int editor_load(const char* path);

// The save command: the lord check, then the file name, then the write. 0 when nothing was
// written because the check refused or the author left the prompt, otherwise 1 (also after a
// failed write, which leaves any file of that name as it was).
int editor_save();
