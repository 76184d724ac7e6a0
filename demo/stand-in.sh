#!/bin/sh
# A stand-in for the board's utilities on the demo board: each utility's name is a link to
# this script, which shows what it stands for and how KorTools started it, then waits for
# Enter so that the operator sees it before the menu comes back.
name=$(basename "$0")
case $name in
  KORMAIL.EXE) what="the echomail scanner and tosser" ;;
  KORNET.EXE) what="the netmail exporter and importer" ;;
  KORFILE.EXE) what="the file base utility" ;;
  BASEPAK.EXE) what="the message base compactor" ;;
  ROSTPACK.EXE) what="the user base compactor" ;;
  KORED.EXE) what="the user editor" ;;
  PHRASELY.EXE) what="the language editor" ;;
  KORMENU.EXE) what="the menu editor" ;;
  NODIFY.EXE) what="the node configuration" ;;
  DIRAX.EXE) what="the file-area editor" ;;
  KORLINK.EXE) what="the reply linker" ;;
  KOR.EXE) what="the board itself" ;;
  *) what="a utility of the board" ;;
esac

echo "Demo board: $name, a stand-in for $what."
echo
echo "Command line: $name $*"
printf 'Arguments (%d):' "$#"
for argument in "$@"; do printf ' [%s]' "$argument"; done
echo
echo "Directory: $(pwd)"
echo
printf 'Press Enter to go back to KorTools. '
read -r _
