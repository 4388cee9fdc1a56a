# Extracts the messages of the sources and fails unless the catalogue is valid and translates each
# of them.
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND ${MSGFMT} --check -o /dev/null ${PO} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "${PO} is not a valid catalogue")
endif()
execute_process(
    COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=tr --keyword=trn:1,2
            --keyword=toTranslate --keyword=say:2 --keyword=sayCount:2,3
            --no-location --no-wrap -o ${POT} ${SOURCES}
    RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0)
    message(FATAL_ERROR "xgettext failed")
endif()
execute_process(COMMAND ${MSGCMP} ${PO} ${POT} RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
    message(FATAL_ERROR "${PO} lacks messages of the sources")
endif()
