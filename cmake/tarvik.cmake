# Build helpers: one object library per subsystem folder, one static library of
# them all (tarvik_core), and one GoogleTest executable per subsystem.
#
# A subsystem's sources are the .cpp files under its folder, outside any tests/
# folder; its tests are the .cpp files in its own tests/ folder. LIBRARIES names
# outside libraries that its sources need: they reach tarvik_core and the test
# executables of the subsystems that stand on it; TEST_LIBRARIES reach only its own
# test executable. A subsystem's
# test executable links the objects of the subsystem and of every subsystem it
# stands on, so that it builds without the rest of the tree.

set(TARVIK_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
set_property(GLOBAL PROPERTY TARVIK_SUBSYSTEMS "")

# The subsystem and all subsystems it stands on, lowest last (no duplicates).
function(tarvik_closure out name)
    set(result "")
    set(queue ${name})
    while(queue)
        list(POP_FRONT queue item)
        if(NOT item IN_LIST result)
            list(APPEND result ${item})
            get_property(deps GLOBAL PROPERTY TARVIK_DEPS_${item})
            list(APPEND queue ${deps})
        endif()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(tarvik_subsystem name)
    cmake_parse_arguments(A "" "DIR;TEST_LOCK" "DEPENDS;LIBRARIES;TEST_LIBRARIES" ${ARGN})
    set(dir ${PROJECT_SOURCE_DIR}/${A_DIR})
    set_property(GLOBAL PROPERTY TARVIK_DEPS_${name} ${A_DEPENDS})
    set_property(GLOBAL PROPERTY TARVIK_LIBRARIES_${name} ${A_LIBRARIES})
    set_property(GLOBAL PROPERTY TARVIK_TEST_LIBRARIES_${name} ${A_TEST_LIBRARIES})
    set_property(GLOBAL PROPERTY TARVIK_TEST_LOCK_${name} ${A_TEST_LOCK})
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    set(sources "")
    foreach(src IN LISTS all_sources)
        if(NOT src MATCHES "/tests/")
            list(APPEND sources ${src})
        endif()
    endforeach()
    if(sources)
        add_library(tv_${name} OBJECT ${sources})
        target_include_directories(tv_${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_compile_definitions(tv_${name} PUBLIC TARVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
        if(A_LIBRARIES)
            target_link_libraries(tv_${name} PUBLIC ${A_LIBRARIES})
        endif()
        set_property(GLOBAL APPEND PROPERTY TARVIK_SUBSYSTEMS ${name})
        set_property(GLOBAL PROPERTY TARVIK_HAS_OBJECTS_${name} ON)
    endif()
    file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
    if(test_sources)
        set_property(GLOBAL PROPERTY TARVIK_TESTS_${name} ${test_sources})
        set_property(GLOBAL APPEND PROPERTY TARVIK_TESTED ${name})
    endif()
endfunction()

# Outside libraries of a subsystem and everything below it.
function(tarvik_libraries out name)
    tarvik_closure(closure ${name})
    set(libs "")
    foreach(item IN LISTS closure)
        get_property(item_libs GLOBAL PROPERTY TARVIK_LIBRARIES_${item})
        list(APPEND libs ${item_libs})
    endforeach()
    list(REMOVE_DUPLICATES libs)
    set(${out} ${libs} PARENT_SCOPE)
endfunction()

# Objects of a subsystem and everything below it.
function(tarvik_objects out name)
    tarvik_closure(closure ${name})
    set(objs "")
    foreach(item IN LISTS closure)
        get_property(has GLOBAL PROPERTY TARVIK_HAS_OBJECTS_${item})
        if(has)
            list(APPEND objs $<TARGET_OBJECTS:tv_${item}>)
        endif()
    endforeach()
    set(${out} ${objs} PARENT_SCOPE)
endfunction()

function(tarvik_finish)
    get_property(subsystems GLOBAL PROPERTY TARVIK_SUBSYSTEMS)
    set(objs "")
    set(libs "")
    foreach(item IN LISTS subsystems)
        list(APPEND objs $<TARGET_OBJECTS:tv_${item}>)
        get_property(item_libs GLOBAL PROPERTY TARVIK_LIBRARIES_${item})
        list(APPEND libs ${item_libs})
    endforeach()
    add_library(tarvik_core STATIC ${objs})
    target_include_directories(tarvik_core PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_definitions(tarvik_core PUBLIC TARVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(tarvik_core PUBLIC ${BLAS_LIBRARIES} ${libs})

    get_property(tested GLOBAL PROPERTY TARVIK_TESTED)
    foreach(item IN LISTS tested)
        get_property(test_sources GLOBAL PROPERTY TARVIK_TESTS_${item})
        tarvik_objects(objs ${item})
        add_executable(${item}_tests ${test_sources} ${objs})
        target_include_directories(${item}_tests PRIVATE ${PROJECT_SOURCE_DIR})
        target_compile_definitions(${item}_tests PRIVATE TARVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
        if(TARVIK_MENU_FILE)
            target_compile_definitions(${item}_tests PRIVATE TARVIK_MENU_FILE="${TARVIK_MENU_FILE}")
            add_dependencies(${item}_tests shipped_menu)
        endif()
        tarvik_libraries(libs ${item})
        get_property(test_libs GLOBAL PROPERTY TARVIK_TEST_LIBRARIES_${item})
        target_link_libraries(${item}_tests PRIVATE GTest::gtest_main GTest::gmock ${BLAS_LIBRARIES} ${libs}
                              ${test_libs})
        # TEST_LOCK: the subsystem's tests take that CTest resource lock, one at a time
        # (the window tests share one X server).
        get_property(test_lock GLOBAL PROPERTY TARVIK_TEST_LOCK_${item})
        set(lock_properties "")
        if(test_lock)
            set(lock_properties RESOURCE_LOCK ${test_lock})
        endif()
        gtest_discover_tests(${item}_tests DISCOVERY_MODE PRE_TEST
                             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                             PROPERTIES TIMEOUT 600 ${lock_properties})
    endforeach()
endfunction()
