# Takes out of the runnable folder's level folders the room files the shipped data no longer has
# (a room removed or renamed since the last build), so that the tests and tools of a build folder
# play the levels as they are shipped. Only the room files x<X>y<Y>.txt of the shipped level
# folders are looked at; everything else in the runnable folder is left as it is.
# Usage: cmake -DDATA_DIR=<data folder> -DRUN_DIR=<runnable folder> -P stale_rooms.cmake
file(GLOB levels RELATIVE "${DATA_DIR}" "${DATA_DIR}/level*")
foreach(level ${levels})
  if(IS_DIRECTORY "${DATA_DIR}/${level}" AND IS_DIRECTORY "${RUN_DIR}/${level}")
    file(GLOB rooms RELATIVE "${RUN_DIR}/${level}" "${RUN_DIR}/${level}/x*y*.txt")
    foreach(room ${rooms})
      if(room MATCHES "^x[0-9]+y[0-9]+\\.txt$" AND NOT EXISTS "${DATA_DIR}/${level}/${room}")
        file(REMOVE "${RUN_DIR}/${level}/${room}")
        message(STATUS "removed ${level}/${room}: the shipped level has no such room")
      endif()
    endforeach()
  endif()
endforeach()
