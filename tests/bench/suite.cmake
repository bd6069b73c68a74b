# The writer of docs/PERFORMANCE.md keeps what it does not measure.
add_test(NAME performance_doc
         COMMAND ${Python3_EXECUTABLE} -B -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR} -p "test_*.py")
