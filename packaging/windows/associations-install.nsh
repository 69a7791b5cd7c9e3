; .dsps (a program) and .dspa (all six slots) open in the tuning program, with its icon.
WriteRegStr SHCTX "Software\Classes\.dsps" "" "DspTuner.ProgramFile"
WriteRegStr SHCTX "Software\Classes\.dspa" "" "DspTuner.AllSlotsFile"
WriteRegStr SHCTX "Software\Classes\DspTuner.ProgramFile" "" "DSP Tuner program"
WriteRegStr SHCTX "Software\Classes\DspTuner.ProgramFile\DefaultIcon" "" "$INSTDIR\bin\dsptune.exe,0"
WriteRegStr SHCTX "Software\Classes\DspTuner.ProgramFile\shell\open\command" "" '"$INSTDIR\bin\dsptune.exe" "%1"'
WriteRegStr SHCTX "Software\Classes\DspTuner.AllSlotsFile" "" "DSP Tuner all slots"
WriteRegStr SHCTX "Software\Classes\DspTuner.AllSlotsFile\DefaultIcon" "" "$INSTDIR\bin\dsptune.exe,0"
WriteRegStr SHCTX "Software\Classes\DspTuner.AllSlotsFile\shell\open\command" "" '"$INSTDIR\bin\dsptune.exe" "%1"'
; Tells Explorer that file types changed (SHCNE_ASSOCCHANGED).
System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
