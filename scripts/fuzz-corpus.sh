# The seed inputs of each fuzz target: its corpus folder and the data files of a build.
# Sourced by the fuzzing scripts after they set `dir` (the build folder):
#   corpus[TARGET] -> folders and files, separated by blanks.
declare -A corpus=(
  [scenario]="fuzz/corpus/scenario $dir/data/REDIZ.INI $dir/fuzz-seeds/REDIZ.INI"
  [save]="fuzz/corpus/save $dir/fuzz-seeds/rediz.sav"
  [picture]="fuzz/corpus/picture $dir/data/rediz.cg2 $dir/fuzz-seeds/rediz.cg2"
  [battlefield]="fuzz/corpus/battlefield $dir/data/rediz.map $dir/fuzz-seeds/rediz.map"
  [key_script]="fuzz/corpus/key_script"
  [play]="fuzz/corpus/play"
  [terminal_keys]="fuzz/corpus/terminal_keys"
)
