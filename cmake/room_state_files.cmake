# Lays out the three room-state folders with a zero file for every room the game resets
# (X 0..35, Y 0..25), so that the first level start only checks them instead of creating 2808
# files inside one frame. Files that exist already are left as they are.
# Usage: cmake -DRUN_DIR=<runnable folder> -P room_state_files.cmake
string(REPEAT "0\r\n" 104 zeros)
foreach(folder level_zatichki level_zatichki2 level_zatichki3)
  file(MAKE_DIRECTORY "${RUN_DIR}/${folder}")
  foreach(x RANGE 0 35)
    foreach(y RANGE 0 25)
      set(f "${RUN_DIR}/${folder}/x${x}y${y}.txt")
      if(NOT EXISTS "${f}")
        file(WRITE "${f}" "${zeros}")
      endif()
    endforeach()
  endforeach()
endforeach()
