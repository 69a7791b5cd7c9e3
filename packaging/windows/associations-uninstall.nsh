; Takes the file types back, but only where they still name this program.
ReadRegStr $0 SHCTX "Software\Classes\.dsps" ""
StrCmp $0 "DspTuner.ProgramFile" 0 +2
DeleteRegKey SHCTX "Software\Classes\.dsps"
ReadRegStr $0 SHCTX "Software\Classes\.dspa" ""
StrCmp $0 "DspTuner.AllSlotsFile" 0 +2
DeleteRegKey SHCTX "Software\Classes\.dspa"
DeleteRegKey SHCTX "Software\Classes\DspTuner.ProgramFile"
DeleteRegKey SHCTX "Software\Classes\DspTuner.AllSlotsFile"
System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
