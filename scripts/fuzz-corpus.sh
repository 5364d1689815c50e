# The fuzz targets and their seed inputs, from fuzz/targets.txt (a path starting with fuzz/
# is in the source tree, any other in the build folder). Sourced by the fuzzing scripts after
# they set `dir` (the build folder), from the root:
#   targets -> the names; corpus[TARGET] -> folders and files, separated by blanks.
targets=()
declare -A corpus=()
while read -r name seeds; do
  case $name in ''|'#'*) continue ;; esac
  targets+=("$name")
  corpus[$name]=
  for s in $seeds; do
    case $s in fuzz/*) ;; *) s=$dir/$s ;; esac
    corpus[$name]="${corpus[$name]:+${corpus[$name]} }$s"
  done
done < fuzz/targets.txt
