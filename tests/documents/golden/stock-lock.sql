DECLARE @Result int EXEC @Result = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = ? IF @Result < 0 RAISERROR(?, 16, 1)
  VemakStock:1.101:5.101
  30000
  موجودي اين كالا در دست ثبت كاربر ديگري است . دوباره ثبت نماييد
DECLARE @Result int EXEC @Result = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = ? IF @Result < 0 RAISERROR(?, 16, 1)
  VemakStock:12.1:3000.101
  30000
  موجودي اين كالا در دست ثبت كاربر ديگري است . دوباره ثبت نماييد
